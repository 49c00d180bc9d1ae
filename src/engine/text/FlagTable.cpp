#include "engine/text/FlagTable.h"

#include <utility>

namespace engine {

namespace {

using S = FlagShape;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

FlagDesign Flag(std::string code, std::string name, bool developed, std::vector<FlagShape> shapes) {
    return FlagDesign{std::move(code), std::move(name), developed, std::move(shapes)};
}

FlagShape Tri(std::uint32_t color, Vec2 a, Vec2 b, Vec2 c) {
    return S::Poly(color, {a, b, c});
}
// A triangle from the whole hoist edge to a point `depth` into the flag.
FlagShape Hoist(std::uint32_t color, float depth) {
    return Tri(color, {0, 0}, {depth, 0.5f}, {0, 1});
}
FlagShape Plain(std::uint32_t color) {
    return S::Box(color, 0, 0, 1, 1);
}

// `count` stripes alternating between two colours, starting with `first`.
FlagShape Alternating(std::uint32_t first, std::uint32_t second, int count) {
    std::vector<std::uint32_t> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back(i % 2 == 0 ? first : second);
    return S::Horizontal(colors);
}

// A crescent facing the fly: a disc with a disc of the field's colour over it.
void Crescent(std::vector<FlagShape>& shapes, std::uint32_t color, std::uint32_t field, Vec2 center,
              float radius, float shift) {
    shapes.push_back(S::Circle(color, center, radius));
    shapes.push_back(S::Circle(field, {center.x + shift, center.y}, radius * 0.82f));
}

// The union flag squeezed into the top-left quarter (for Australia and New Zealand).
void UnionCanton(std::vector<FlagShape>& shapes) {
    shapes.push_back(S::Box(kWhite, 0, 0.2f, 0.5f, 0.3f));
    shapes.push_back(S::Box(kWhite, 0.2167f, 0, 0.2833f, 0.5f));
    shapes.push_back(S::Box(0xC8102E, 0, 0.225f, 0.5f, 0.275f));
    shapes.push_back(S::Box(0xC8102E, 0.2333f, 0, 0.2667f, 0.5f));
}

FlagDesign UnitedStates() {
    std::vector<FlagShape> shapes{Alternating(0xB22234, kWhite, 13),
                                  S::Box(0x3C3B6E, 0, 0, 0.4f, 7.0f / 13.0f)};
    for (int row = 0; row < 9; ++row) {
        const int columns = row % 2 == 0 ? 6 : 5;
        for (int col = 0; col < columns; ++col) {
            const float x = (static_cast<float>(2 * col + (row % 2 == 0 ? 1 : 2)) / 12.0f) * 0.4f;
            const float y = (static_cast<float>(row + 1) / 10.0f) * (7.0f / 13.0f);
            shapes.push_back(S::StarAt(kWhite, {x, y}, 0.022f));
        }
    }
    return Flag("US", "United States", true, std::move(shapes));
}

FlagDesign Australia(bool newZealand) {
    std::vector<FlagShape> shapes{Plain(newZealand ? 0x00247D : 0x012169)};
    UnionCanton(shapes);
    if (newZealand) {
        for (const Vec2 p : {Vec2{0.75f, 0.2f}, Vec2{0.66f, 0.45f}, Vec2{0.86f, 0.4f}, Vec2{0.75f, 0.8f}}) {
            shapes.push_back(S::StarAt(kWhite, p, 0.085f));
            shapes.push_back(S::StarAt(0xCC142B, p, 0.06f));
        }
        return Flag("NZ", "New Zealand", true, std::move(shapes));
    }
    shapes.push_back(S::StarAt(kWhite, {0.25f, 0.75f}, 0.13f, 7, 0.45f));
    for (const Vec2 p : {Vec2{0.75f, 0.17f}, Vec2{0.62f, 0.42f}, Vec2{0.88f, 0.36f}, Vec2{0.75f, 0.83f}}) {
        shapes.push_back(S::StarAt(kWhite, p, 0.065f, 7, 0.45f));
    }
    return Flag("AU", "Australia", true, std::move(shapes));
}

FlagDesign UnitedKingdom() {
    return Flag("GB", "United Kingdom", true,
                {Plain(0x012169), S::DiagonalCross(kWhite, 0.1f), S::DiagonalCross(0xC8102E, 0.035f),
                 S::CrossAt(kWhite, {0.5f, 0.5f}, 0.167f), S::CrossAt(0xC8102E, {0.5f, 0.5f}, 0.1f)});
}

FlagDesign Nordic(std::string code, std::string name, std::uint32_t field, std::uint32_t cross,
                  std::uint32_t inner) {
    std::vector<FlagShape> shapes{Plain(field),
                                  S::CrossAt(cross, {0.375f, 0.5f}, inner != cross ? 0.125f : 0.1f)};
    if (inner != cross)
        shapes.push_back(S::CrossAt(inner, {0.375f, 0.5f}, 0.0625f));
    return Flag(std::move(code), std::move(name), true, std::move(shapes));
}

FlagDesign Greece() {
    std::vector<FlagShape> shapes{Alternating(0x0D5EAF, kWhite, 9),
                                  S::Box(0x0D5EAF, 0, 0, 0.3704f, 5.0f / 9.0f)};
    shapes.push_back(S::Box(kWhite, 0, 2.0f / 9.0f, 0.3704f, 3.0f / 9.0f));
    shapes.push_back(S::Box(kWhite, 0.1481f, 0, 0.2222f, 5.0f / 9.0f));
    return Flag("GR", "Greece", true, std::move(shapes));
}

FlagDesign Korea() {
    std::vector<FlagShape> shapes{Plain(kWhite), S::Circle(0xCD2E3A, {0.5f, 0.5f}, 0.25f),
                                  S::Box(0x0047A0, 0.333f, 0.5f, 0.667f, 0.76f)};
    // The lower half of the disc in blue: cut the box back to the disc's edge with field-coloured corners.
    shapes.push_back(
        S::Poly(kWhite, {{0.333f, 0.5f}, {0.345f, 0.64f}, {0.39f, 0.72f}, {0.45f, 0.76f}, {0.333f, 0.76f}}));
    shapes.push_back(
        S::Poly(kWhite, {{0.667f, 0.5f}, {0.655f, 0.64f}, {0.61f, 0.72f}, {0.55f, 0.76f}, {0.667f, 0.76f}}));
    shapes.push_back(S::Circle(0xCD2E3A, {0.4444f, 0.5f}, 0.125f));
    shapes.push_back(S::Circle(0x0047A0, {0.5556f, 0.5f}, 0.125f));
    for (const Vec2 p : {Vec2{0.2f, 0.22f}, Vec2{0.8f, 0.22f}, Vec2{0.2f, 0.78f}, Vec2{0.8f, 0.78f}}) {
        shapes.push_back(S::Box(kBlack, p.x - 0.05f, p.y - 0.07f, p.x + 0.05f, p.y + 0.07f));
    }
    return Flag("KR", "South Korea", true, std::move(shapes));
}

FlagDesign China() {
    std::vector<FlagShape> shapes{Plain(0xEE1C25), S::StarAt(0xFFFF00, {0.1667f, 0.25f}, 0.15f)};
    for (const Vec2 p : {Vec2{0.3333f, 0.1f}, Vec2{0.4f, 0.2f}, Vec2{0.4f, 0.35f}, Vec2{0.3333f, 0.45f}}) {
        shapes.push_back(S::StarAt(0xFFFF00, p, 0.05f));
    }
    return Flag("CN", "China", false, std::move(shapes));
}

FlagDesign Croatia() {
    std::vector<FlagShape> shapes{S::Horizontal({0xFF0000, kWhite, 0x171796})};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const float x = 0.4f + static_cast<float>(col) * 0.05f;
            const float y = 0.3f + static_cast<float>(row) * 0.075f;
            shapes.push_back(S::Box((row + col) % 2 == 0 ? 0xFF0000 : kWhite, x, y, x + 0.05f, y + 0.075f));
        }
    }
    return Flag("HR", "Croatia", false, std::move(shapes));
}

FlagDesign Malaysia() {
    std::vector<FlagShape> shapes{Alternating(0xCC0001, kWhite, 14),
                                  S::Box(0x010066, 0, 0, 0.5f, 8.0f / 14.0f)};
    Crescent(shapes, 0xFFCC00, 0x010066, {0.2f, 0.2857f}, 0.2f, 0.04f);
    shapes.push_back(S::StarAt(0xFFCC00, {0.36f, 0.2857f}, 0.12f, 14, 0.45f));
    return Flag("MY", "Malaysia", false, std::move(shapes));
}

FlagDesign Venezuela() {
    std::vector<FlagShape> shapes{S::Horizontal({0xFFCC00, 0x00247D, 0xCF142B})};
    for (int i = 0; i < 8; ++i) {
        const float angle = (-70.0f + 20.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
        shapes.push_back(
            S::StarAt(kWhite, {0.5f + 0.2f * std::sin(angle), 0.62f - 0.24f * std::cos(angle)}, 0.04f));
    }
    return Flag("VE", "Venezuela", false, std::move(shapes));
}

FlagDesign Qatar() {
    std::vector<FlagShape> shapes{Plain(0x8D1B3D), S::Box(kWhite, 0, 0, 0.25f, 1)};
    for (int i = 0; i < 9; ++i) {
        const float y = static_cast<float>(i) / 9.0f;
        shapes.push_back(Tri(kWhite, {0.25f, y}, {0.36f, y + 0.5f / 9.0f}, {0.25f, y + 1.0f / 9.0f}));
    }
    return Flag("QA", "Qatar", false, std::move(shapes));
}

FlagDesign Bosnia() {
    std::vector<FlagShape> shapes{Plain(0x002395), Tri(0xFECB00, {0.27f, 0}, {0.73f, 0}, {0.73f, 1})};
    for (int i = 0; i < 8; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / 8.0f;
        shapes.push_back(S::StarAt(kWhite, {0.17f + 0.46f * t, t}, 0.055f));
    }
    return Flag("BA", "Bosnia and Herzegovina", false, std::move(shapes));
}

FlagDesign Philippines() {
    std::vector<FlagShape> shapes{S::Horizontal({0x0038A8, 0xCE1126}), Hoist(kWhite, 0.433f),
                                  S::Circle(0xFCD116, {0.15f, 0.5f}, 0.09f)};
    for (const Vec2 p : {Vec2{0.05f, 0.1f}, Vec2{0.05f, 0.9f}, Vec2{0.36f, 0.5f}}) {
        shapes.push_back(S::StarAt(0xFCD116, p, 0.05f));
    }
    return Flag("PH", "Philippines", false, std::move(shapes));
}

FlagDesign Singapore() {
    std::vector<FlagShape> shapes{S::Horizontal({0xEF3340, kWhite})};
    Crescent(shapes, kWhite, 0xEF3340, {0.18f, 0.25f}, 0.16f, 0.035f);
    for (const Vec2 p : {Vec2{0.28f, 0.13f}, Vec2{0.23f, 0.26f}, Vec2{0.33f, 0.26f}, Vec2{0.25f, 0.38f},
                         Vec2{0.31f, 0.38f}}) {
        shapes.push_back(S::StarAt(kWhite, p, 0.035f));
    }
    return Flag("SG", "Singapore", true, std::move(shapes));
}

FlagDesign Uruguay() {
    return Flag(
        "UY", "Uruguay", false,
        {Alternating(kWhite, 0x0038A8, 9), S::Box(kWhite, 0, 0, 0.4f, 5.0f / 9.0f),
         S::StarAt(0xFCD116, {0.2f, 0.2778f}, 0.2f, 16, 0.6f), S::Circle(0xFCD116, {0.2f, 0.2778f}, 0.1f)});
}

std::vector<FlagDesign> MakeTable() {
    std::vector<FlagDesign> t;
    std::vector<FlagShape> s;
    // Developed economies first.
    t.push_back(UnitedStates());
    t.push_back(Flag("CA", "Canada", true,
                     {S::Vertical({0xD80621, kWhite, 0xD80621}, {1, 2, 1}),
                      S::StarAt(0xD80621, {0.5f, 0.52f}, 0.3f, 11, 0.55f)}));
    t.push_back(UnitedKingdom());
    t.push_back(Flag("FR", "France", true, {S::Vertical({0x0055A4, kWhite, 0xEF4135})}));
    t.push_back(Flag("DE", "Germany", true, {S::Horizontal({kBlack, 0xDD0000, 0xFFCE00})}));
    t.push_back(Flag("IT", "Italy", true, {S::Vertical({0x009246, kWhite, 0xCE2B37})}));
    t.push_back(Flag("JP", "Japan", true, {Plain(kWhite), S::Circle(0xBC002D, {0.5f, 0.5f}, 0.3f)}));
    t.push_back(Korea());
    t.push_back(Australia(false));
    t.push_back(Australia(true));
    t.push_back(Flag("ES", "Spain", true, {S::Horizontal({0xAA151B, 0xF1BF00, 0xAA151B}, {1, 2, 1})}));
    t.push_back(Flag("PT", "Portugal", true,
                     {S::Vertical({0x006600, 0xFF0000}, {2, 3}), S::Circle(0xFFCC00, {0.4f, 0.5f}, 0.2f),
                      S::Circle(0xFF0000, {0.4f, 0.5f}, 0.14f), S::Circle(kWhite, {0.4f, 0.5f}, 0.08f)}));
    t.push_back(Flag("NL", "Netherlands", true, {S::Horizontal({0xAE1C28, kWhite, 0x21468B})}));
    t.push_back(Flag("BE", "Belgium", true, {S::Vertical({kBlack, 0xFAE042, 0xED2939})}));
    t.push_back(Flag("LU", "Luxembourg", true, {S::Horizontal({0xED2939, kWhite, 0x00A1DE})}));
    t.push_back(Flag("CH", "Switzerland", true,
                     {Plain(0xDA291C), S::Box(kWhite, 0.3f, 0.4f, 0.7f, 0.6f),
                      S::Box(kWhite, 0.4333f, 0.2f, 0.5667f, 0.8f)}));
    t.push_back(Flag("AT", "Austria", true, {S::Horizontal({0xED2939, kWhite, 0xED2939})}));
    t.push_back(Nordic("SE", "Sweden", 0x006AA7, 0xFECC00, 0xFECC00));
    t.push_back(Nordic("NO", "Norway", 0xBA0C2F, kWhite, 0x00205B));
    t.push_back(Nordic("DK", "Denmark", 0xC8102E, kWhite, kWhite));
    t.push_back(Nordic("FI", "Finland", kWhite, 0x002F6C, 0x002F6C));
    t.push_back(Nordic("IS", "Iceland", 0x02529C, kWhite, 0xDC1E35));
    t.push_back(Flag("IE", "Ireland", true, {S::Vertical({0x169B62, kWhite, 0xFF883E})}));
    t.push_back(Flag("IL", "Israel", true,
                     {Plain(kWhite), S::Box(0x0038B8, 0, 0.1f, 1, 0.25f), S::Box(0x0038B8, 0, 0.75f, 1, 0.9f),
                      S::StarAt(0x0038B8, {0.5f, 0.5f}, 0.2f, 6, 0.58f),
                      S::StarAt(kWhite, {0.5f, 0.5f}, 0.15f, 6, 0.58f)}));
    t.push_back(Singapore());
    t.push_back(Flag("CZ", "Czechia", true, {S::Horizontal({kWhite, 0xD7141A}), Hoist(0x11457E, 0.5f)}));
    t.push_back(
        Flag("SK", "Slovakia", true,
             {S::Horizontal({kWhite, 0x0B4EA2, 0xEE1C25}), S::Box(kWhite, 0.19f, 0.24f, 0.41f, 0.78f),
              S::Box(0xEE1C25, 0.205f, 0.26f, 0.395f, 0.76f), S::Box(kWhite, 0.285f, 0.32f, 0.315f, 0.66f),
              S::Box(kWhite, 0.25f, 0.42f, 0.35f, 0.46f)}));
    t.push_back(
        Flag("SI", "Slovenia", true,
             {S::Horizontal({kWhite, 0x005DA4, 0xED1C24}), S::Box(0x005DA4, 0.22f, 0.2f, 0.36f, 0.52f),
              Tri(kWhite, {0.24f, 0.48f}, {0.29f, 0.32f}, {0.34f, 0.48f})}));
    t.push_back(Flag("EE", "Estonia", true, {S::Horizontal({0x0072CE, kBlack, kWhite})}));
    t.push_back(Flag("LV", "Latvia", true, {S::Horizontal({0x9E3039, kWhite, 0x9E3039}, {2, 1, 2})}));
    t.push_back(Flag("LT", "Lithuania", true, {S::Horizontal({0xFDB913, 0x006A44, 0xC1272D})}));
    t.push_back(Greece());
    t.push_back(Flag(
        "CY", "Cyprus", true,
        {Plain(kWhite),
         S::Poly(0xD57800, {{0.3f, 0.45f}, {0.5f, 0.3f}, {0.72f, 0.28f}, {0.62f, 0.45f}, {0.45f, 0.55f}}),
         S::Box(0x4E5B31, 0.4f, 0.65f, 0.6f, 0.7f)}));
    t.push_back(Flag("MT", "Malta", true,
                     {S::Vertical({kWhite, 0xCF142B}), S::Box(0xA0A0A0, 0.06f, 0.07f, 0.14f, 0.19f)}));

    // Everyone else.
    t.push_back(Flag("PL", "Poland", false, {S::Horizontal({kWhite, 0xDC143C})}));
    t.push_back(Flag("HU", "Hungary", false, {S::Horizontal({0xCD2A3E, kWhite, 0x436F4D})}));
    t.push_back(Flag("RO", "Romania", false, {S::Vertical({0x002B7F, 0xFCD116, 0xCE1126})}));
    t.push_back(Flag("BG", "Bulgaria", false, {S::Horizontal({kWhite, 0x00966E, 0xD62612})}));
    t.push_back(Croatia());
    t.push_back(
        Flag("RS", "Serbia", false,
             {S::Horizontal({0xC6363C, 0x0C4076, kWhite}), S::Box(0xC6363C, 0.25f, 0.25f, 0.38f, 0.7f),
              S::CrossAt(kWhite, {0.315f, 0.47f}, 0.02f)}));
    t.push_back(Flag("UA", "Ukraine", false, {S::Horizontal({0x0057B7, 0xFFD700})}));
    t.push_back(Flag("RU", "Russia", false, {S::Horizontal({kWhite, 0x0039A6, 0xD52B1E})}));
    s = {Plain(0xE30A17)};
    Crescent(s, kWhite, 0xE30A17, {0.38f, 0.5f}, 0.25f, 0.045f);
    s.push_back(S::StarAt(kWhite, {0.56f, 0.5f}, 0.12f));
    t.push_back(Flag("TR", "Turkey", false, s));
    t.push_back(China());
    t.push_back(Flag("IN", "India", false,
                     {S::Horizontal({0xFF9933, kWhite, 0x138808}), S::Circle(0x000080, {0.5f, 0.5f}, 0.13f),
                      S::Circle(kWhite, {0.5f, 0.5f}, 0.105f), S::Circle(0x000080, {0.5f, 0.5f}, 0.03f)}));
    t.push_back(
        Flag("BR", "Brazil", false,
             {Plain(0x009C3B), S::Poly(0xFFDF00, {{0.5f, 0.1f}, {0.92f, 0.5f}, {0.5f, 0.9f}, {0.08f, 0.5f}}),
              S::Circle(0x002776, {0.5f, 0.5f}, 0.22f)}));
    t.push_back(Flag("MX", "Mexico", false,
                     {S::Vertical({0x006847, kWhite, 0xCE1126}), S::Circle(0x8B5A2B, {0.5f, 0.5f}, 0.12f)}));
    t.push_back(
        Flag("AR", "Argentina", false,
             {S::Horizontal({0x74ACDF, kWhite, 0x74ACDF}), S::Circle(0xF6B40E, {0.5f, 0.5f}, 0.09f)}));
    t.push_back(Flag("CL", "Chile", false,
                     {S::Horizontal({kWhite, 0xD52B1E}), S::Box(0x0039A6, 0, 0, 0.3333f, 0.5f),
                      S::StarAt(kWhite, {0.1667f, 0.25f}, 0.12f)}));
    t.push_back(Flag("CO", "Colombia", false, {S::Horizontal({0xFCD116, 0x003893, 0xCE1126}, {2, 1, 1})}));
    t.push_back(Flag("PE", "Peru", false, {S::Vertical({0xD91023, kWhite, 0xD91023})}));
    t.push_back(Venezuela());
    t.push_back(Flag(
        "ZA", "South Africa", false,
        {S::Horizontal({0xE03C31, 0x001489}),
         S::Poly(
             kWhite,
             {{0, 0}, {0.2f, 0}, {0.53f, 0.36f}, {1, 0.36f}, {1, 0.64f}, {0.53f, 0.64f}, {0.2f, 1}, {0, 1}}),
         S::Poly(0x007749, {{0, 0.1f}, {0.45f, 0.42f}, {1, 0.42f}, {1, 0.58f}, {0.45f, 0.58f}, {0, 0.9f}}),
         S::Poly(0xFFB612, {{0, 0.2f}, {0.3f, 0.5f}, {0, 0.8f}}),
         S::Poly(kBlack, {{0, 0.26f}, {0.24f, 0.5f}, {0, 0.74f}})}));
    t.push_back(Flag("NG", "Nigeria", false, {S::Vertical({0x008751, kWhite, 0x008751})}));
    t.push_back(Flag("EG", "Egypt", false,
                     {S::Horizontal({0xCE1126, kWhite, kBlack}), S::Circle(0xC09300, {0.5f, 0.5f}, 0.15f)}));
    t.push_back(Flag("KE", "Kenya", false,
                     {S::Horizontal({kBlack, kWhite, 0xBB0000, kWhite, 0x006600}, {6, 1, 6, 1, 6}),
                      S::Poly(0xBB0000, {{0.5f, 0.15f}, {0.58f, 0.5f}, {0.5f, 0.85f}, {0.42f, 0.5f}}),
                      S::Poly(kBlack, {{0.5f, 0.3f}, {0.54f, 0.5f}, {0.5f, 0.7f}, {0.46f, 0.5f}})}));
    t.push_back(Flag("ET", "Ethiopia", false,
                     {S::Horizontal({0x078930, 0xFCDD09, 0xDA121A}), S::Circle(0x0F47AF, {0.5f, 0.5f}, 0.22f),
                      S::StarAt(0xFCDD09, {0.5f, 0.51f}, 0.15f)}));
    t.push_back(
        Flag("GH", "Ghana", false,
             {S::Horizontal({0xCE1126, 0xFCD116, 0x006B3F}), S::StarAt(kBlack, {0.5f, 0.51f}, 0.16f)}));
    t.push_back(Flag("MA", "Morocco", false, {Plain(0xC1272D), S::StarAt(0x006233, {0.5f, 0.52f}, 0.25f)}));
    s = {S::Vertical({0x006633, kWhite})};
    Crescent(s, 0xD21034, kWhite, {0.5f, 0.5f}, 0.25f, 0.05f);
    s.push_back(S::StarAt(0xD21034, {0.6f, 0.5f}, 0.1f));
    t.push_back(Flag("DZ", "Algeria", false, s));
    s = {Plain(0xE70013), S::Circle(kWhite, {0.5f, 0.5f}, 0.25f)};
    Crescent(s, 0xE70013, kWhite, {0.5f, 0.5f}, 0.19f, 0.035f);
    s.push_back(S::StarAt(0xE70013, {0.54f, 0.5f}, 0.1f));
    t.push_back(Flag("TN", "Tunisia", false, s));
    t.push_back(
        Flag("SA", "Saudi Arabia", false,
             {Plain(0x006C35), S::Box(kWhite, 0.25f, 0.28f, 0.75f, 0.48f),
              S::Box(0x006C35, 0.27f, 0.33f, 0.73f, 0.36f), S::Box(kWhite, 0.25f, 0.62f, 0.75f, 0.66f)}));
    t.push_back(Flag("AE", "United Arab Emirates", false,
                     {S::Horizontal({0x00732F, kWhite, kBlack}), S::Box(0xFF0000, 0, 0, 0.25f, 1)}));
    t.push_back(
        Flag("IR", "Iran", false,
             {S::Horizontal({0x239F40, kWhite, 0xDA0000}), S::Circle(0xDA0000, {0.5f, 0.5f}, 0.09f)}));
    t.push_back(Flag(
        "NP", "Nepal", false,
        {Plain(kWhite), S::Poly(0x003893, {{0.1f, 0}, {0.75f, 0.5f}, {0.35f, 0.5f}, {0.75f, 1}, {0.1f, 1}}),
         S::Poly(0xDC143C, {{0.14f, 0.08f}, {0.62f, 0.46f}, {0.27f, 0.46f}, {0.64f, 0.94f}, {0.14f, 0.94f}}),
         S::Circle(kWhite, {0.26f, 0.3f}, 0.07f), S::StarAt(kWhite, {0.26f, 0.74f}, 0.1f, 12, 0.6f)}));
    s = {S::Vertical({kWhite, 0x01411C}, {1, 3})};
    Crescent(s, kWhite, 0x01411C, {0.62f, 0.5f}, 0.3f, 0.05f);
    s.push_back(S::StarAt(kWhite, {0.72f, 0.38f}, 0.1f));
    t.push_back(Flag("PK", "Pakistan", false, s));
    t.push_back(Flag("BD", "Bangladesh", false, {Plain(0x006A4E), S::Circle(0xF42A41, {0.45f, 0.5f}, 0.3f)}));
    t.push_back(Flag("ID", "Indonesia", false, {S::Horizontal({0xFF0000, kWhite})}));
    t.push_back(Malaysia());
    t.push_back(Flag("TH", "Thailand", false,
                     {S::Horizontal({0xA51931, kWhite, 0x2D2A4A, kWhite, 0xA51931}, {1, 1, 2, 1, 1})}));
    t.push_back(Flag("VN", "Vietnam", false, {Plain(0xDA251D), S::StarAt(0xFFFF00, {0.5f, 0.52f}, 0.3f)}));
    t.push_back(Philippines());
    t.push_back(Flag(
        "KH", "Cambodia", false,
        {S::Horizontal({0x032EA1, 0xE00025, 0x032EA1}, {1, 2, 1}),
         S::Poly(kWhite, {{0.36f, 0.66f}, {0.4f, 0.42f}, {0.5f, 0.34f}, {0.6f, 0.42f}, {0.64f, 0.66f}})}));
    t.push_back(Flag(
        "LA", "Laos", false,
        {S::Horizontal({0xCE1126, 0x002868, 0xCE1126}, {1, 2, 1}), S::Circle(kWhite, {0.5f, 0.5f}, 0.2f)}));
    t.push_back(
        Flag("MM", "Myanmar", false,
             {S::Horizontal({0xFECB00, 0x34B233, 0xEA2839}), S::StarAt(kWhite, {0.5f, 0.55f}, 0.38f)}));
    t.push_back(Flag("KZ", "Kazakhstan", false,
                     {Plain(0x00AFCA), S::Circle(0xFEC50C, {0.5f, 0.45f}, 0.17f),
                      S::StarAt(0xFEC50C, {0.5f, 0.45f}, 0.26f, 24, 0.75f),
                      S::Box(0xFEC50C, 0.05f, 0.05f, 0.09f, 0.95f)}));
    s = {S::Horizontal({0x0099B5, 0xCE1126, kWhite, 0xCE1126, 0x1EB53A}, {10, 1, 10, 1, 10})};
    Crescent(s, kWhite, 0x0099B5, {0.14f, 0.16f}, 0.11f, 0.03f);
    t.push_back(Flag("UZ", "Uzbekistan", false, s));
    t.push_back(
        Flag("GE", "Georgia", false,
             {Plain(kWhite), S::CrossAt(0xFF0000, {0.5f, 0.5f}, 0.1f),
              S::Box(0xFF0000, 0.2f, 0.14f, 0.25f, 0.36f), S::Box(0xFF0000, 0.75f, 0.14f, 0.8f, 0.36f),
              S::Box(0xFF0000, 0.2f, 0.64f, 0.25f, 0.86f), S::Box(0xFF0000, 0.75f, 0.64f, 0.8f, 0.86f)}));
    t.push_back(Flag("AM", "Armenia", false, {S::Horizontal({0xD90012, 0x0033A0, 0xF2A800})}));
    s = {S::Horizontal({0x0092BC, 0xE4002B, 0x00AF66})};
    Crescent(s, kWhite, 0xE4002B, {0.47f, 0.5f}, 0.12f, 0.025f);
    s.push_back(S::StarAt(kWhite, {0.56f, 0.5f}, 0.06f, 8));
    t.push_back(Flag("AZ", "Azerbaijan", false, s));
    t.push_back(Flag("BY", "Belarus", false,
                     {S::Horizontal({0xC8313E, 0x4AA657}, {2, 1}), S::Box(kWhite, 0, 0, 0.11f, 1),
                      S::Box(0xC8313E, 0.03f, 0, 0.08f, 1)}));
    t.push_back(
        Flag("MD", "Moldova", false,
             {S::Vertical({0x0046AE, 0xFFD200, 0xCC092F}), S::Circle(0x8A6A2D, {0.5f, 0.5f}, 0.14f)}));
    t.push_back(
        Flag("AL", "Albania", false, {Plain(0xE41E20), S::StarAt(kBlack, {0.5f, 0.5f}, 0.34f, 6, 0.4f)}));
    t.push_back(Flag("MK", "North Macedonia", false,
                     {Plain(0xD20000), S::StarAt(0xFFE600, {0.5f, 0.5f}, 0.9f, 8, 0.12f),
                      S::Circle(0xD20000, {0.5f, 0.5f}, 0.2f), S::Circle(0xFFE600, {0.5f, 0.5f}, 0.16f)}));
    t.push_back(Bosnia());
    t.push_back(Flag("ME", "Montenegro", false,
                     {Plain(0xD4AF37), S::Box(0xC40308, 0.035f, 0.05f, 0.965f, 0.95f),
                      S::Circle(0xD4AF37, {0.5f, 0.5f}, 0.22f)}));
    t.push_back(Flag("CU", "Cuba", false,
                     {Alternating(0x002A8F, kWhite, 5), Hoist(0xCF142B, 0.433f),
                      S::StarAt(kWhite, {0.145f, 0.5f}, 0.12f)}));
    t.push_back(Flag("JM", "Jamaica", false,
                     {Plain(0x009B3A), Tri(kBlack, {0, 0}, {0.5f, 0.5f}, {0, 1}),
                      Tri(kBlack, {1, 0}, {0.5f, 0.5f}, {1, 1}), S::DiagonalCross(0xFED100, 0.08f)}));
    t.push_back(Flag("DO", "Dominican Republic", false,
                     {Plain(0x002D62), S::Box(0xCE1126, 0.5f, 0, 1, 0.5f), S::Box(0xCE1126, 0, 0.5f, 0.5f, 1),
                      S::CrossAt(kWhite, {0.5f, 0.5f}, 0.08f)}));
    t.push_back(
        Flag("PA", "Panama", false,
             {Plain(kWhite), S::Box(0xDA121A, 0.5f, 0, 1, 0.5f), S::Box(0x072357, 0, 0.5f, 0.5f, 1),
              S::StarAt(0x072357, {0.25f, 0.25f}, 0.12f), S::StarAt(0xDA121A, {0.75f, 0.75f}, 0.12f)}));
    t.push_back(Flag("CR", "Costa Rica", false,
                     {S::Horizontal({0x002B7F, kWhite, 0xCE1126, kWhite, 0x002B7F}, {1, 1, 2, 1, 1})}));
    t.push_back(Uruguay());
    t.push_back(Flag("PY", "Paraguay", false,
                     {S::Horizontal({0xD52B1E, kWhite, 0x0038A8}), S::Circle(0x0038A8, {0.5f, 0.5f}, 0.12f),
                      S::Circle(kWhite, {0.5f, 0.5f}, 0.1f), S::StarAt(0xFCD116, {0.5f, 0.5f}, 0.06f)}));
    t.push_back(Flag("EC", "Ecuador", false,
                     {S::Horizontal({0xFFDD00, 0x034EA2, 0xED1C24}, {2, 1, 1}),
                      S::Circle(0x8B5A2B, {0.5f, 0.5f}, 0.13f)}));
    t.push_back(
        Flag("SN", "Senegal", false,
             {S::Vertical({0x00853F, 0xFDEF42, 0xE31B23}), S::StarAt(0x00853F, {0.5f, 0.52f}, 0.15f)}));
    t.push_back(
        Flag("CM", "Cameroon", false,
             {S::Vertical({0x007A5E, 0xCE1126, 0xFCD116}), S::StarAt(0xFCD116, {0.5f, 0.52f}, 0.14f)}));
    t.push_back(Flag("TZ", "Tanzania", false,
                     {Plain(0x1EB53A), Tri(0x00A3DD, {1, 0}, {1, 1}, {0, 1}),
                      S::DiagonalBand(0xFCD116, 0.19f, true), S::DiagonalBand(kBlack, 0.13f, true)}));
    t.push_back(Flag("JO", "Jordan", false,
                     {S::Horizontal({kBlack, kWhite, 0x007A3D}), Hoist(0xCE1126, 0.5f),
                      S::StarAt(kWhite, {0.16f, 0.5f}, 0.07f, 7)}));
    t.push_back(Flag("KW", "Kuwait", false,
                     {S::Horizontal({0x007A3D, kWhite, 0xCE1126}),
                      S::Poly(kBlack, {{0, 0}, {0.25f, 0.3333f}, {0.25f, 0.6667f}, {0, 1}})}));
    t.push_back(Qatar());
    t.push_back(Flag("LB", "Lebanon", false,
                     {S::Horizontal({0xED1C24, kWhite, 0xED1C24}, {1, 2, 1}),
                      Tri(0x00A650, {0.5f, 0.28f}, {0.64f, 0.7f}, {0.36f, 0.7f})}));
    t.push_back(Flag("SY", "Syria", false,
                     {S::Horizontal({0xCE1126, kWhite, kBlack}), S::StarAt(0x007A3D, {0.36f, 0.5f}, 0.1f),
                      S::StarAt(0x007A3D, {0.64f, 0.5f}, 0.1f)}));
    t.push_back(Flag(
        "TT", "Trinidad and Tobago", false,
        {Plain(0xDA1A35), S::DiagonalBand(kWhite, 0.17f, false), S::DiagonalBand(kBlack, 0.13f, false)}));
    t.push_back(
        Flag("BS", "Bahamas", false, {S::Horizontal({0x00778B, 0xFFC72C, 0x00778B}), Hoist(kBlack, 0.42f)}));
    return t;
}

}  // namespace

const std::vector<FlagDesign>& FlagTable::All() {
    static const std::vector<FlagDesign> table = MakeTable();
    return table;
}

std::optional<int> FlagTable::IndexOf(std::string_view code) {
    const std::vector<FlagDesign>& all = All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].code == code)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::vector<int> FlagTable::DevelopedIndices() {
    std::vector<int> out;
    const std::vector<FlagDesign>& all = All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].developed)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

}  // namespace engine
