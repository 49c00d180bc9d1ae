#!/usr/bin/env python3
"""Writes the screen prefabs (assets/prefabs/screens/*.json) on a 1080x1920 reference canvas."""
import json, os, sys

OUT = sys.argv[1] if len(sys.argv) > 1 else "assets/prefabs/screens"
NAVY = "#1B2A49"
SHADOW = "#1B2A4999"
WHITE = "#FFFFFF"
YELLOW = "#FFD23F"
GREEN, GREEN_EDGE = "#4CD964", "#2A9D4A"
ORANGE, ORANGE_EDGE = "#FF9F1C", "#C46A00"
BLUE, BLUE_EDGE = "#3FA9F5", "#1F6FB2"
PINK, PINK_EDGE = "#FF5D8F", "#B8325D"
PURPLE, PURPLE_EDGE = "#8E5CF7", "#5A34B0"
PILL, PANEL, DISC, STAR, RING, GLOSS = "ui/pill", "ui/panel", "ui/disc", "ui/star", "ui/ring", "ui/gloss"

def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    amax = amin if amax is None else amax
    return {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}

FILL = dict(amin=(0, 0), amax=(1, 1), size=(0, 0))

# Canvas heights with the scaler's width/height match: a 16:9 window is 1920x1080 units, a tall phone
# (540x1170, where GuiFitter leans towards the height) about 959x2078. A landscape screen has half the height
# of a portrait one for the same stack of elements, so vertical places are given for both and the anchors
# carry the difference: an anchor fraction plus an offset meets both and lies in between on other screens.
WIDE_H, TALL_H = 1080, 2078
WIDE_W, TALL_W = 1920, 959
# The stand-in banner's strip at the bottom (AdBanner): buttons stay above it.
BANNER_H = 150

def from_top(wide, tall):
    """(anchor y, offset y) for a centre `wide` units below the top of a landscape canvas, `tall` of a phone's."""
    k = (tall - wide) / (TALL_H - WIDE_H)
    return 1 - k, WIDE_H * k - wide

def from_bottom(wide, tall):
    """(anchor y, offset y) for a centre `wide` units above the bottom of a landscape canvas, `tall` of a phone's."""
    k = (tall - wide) / (TALL_H - WIDE_H)
    return k, wide - WIDE_H * k

def from_middle(wide, tall):
    """(anchor x, offset x) for a centre `wide` units right of the middle of a landscape canvas, `tall` of a phone's."""
    k = (tall - wide) / (TALL_W - WIDE_W)
    return 0.5 + k, wide - WIDE_W * k

def placed(place, x=0, size=(100, 100)):
    """A rect centred at x from the middle and at the (anchor y, offset y) of from_top/from_bottom."""
    ay, y = place
    return rect(amin=(0.5, ay), pos=(x, y), size=size)

def obj(name, comps, children=(), active=True, scale=None):
    o = {"name": name, "components": comps}
    if not active:
        o["active"] = False
    if scale is not None:
        o["transform"] = {"scale": scale}
    if children:
        o["children"] = list(children)
    return o

def image(color=WHITE, texture="", raycast=False, **extra):
    c = {"type": "UiImage", "color": color, "raycastTarget": raycast}
    if texture:
        c["texture"] = texture
    c.update(extra)
    return c

def text(value, size, color=WHITE, align="MiddleCenter", **extra):
    c = {"type": "UiText", "text": value, "fontSize": size, "color": color, "alignment": align,
         "wrap": False, "raycastTarget": False}
    c.update(extra)
    return c

def label(name, value, size, r, color=WHITE, shadow=SHADOW, drop=(0, -8), align="MiddleCenter", active=True,
          outline=None, scale=None):
    """A ShadowedText: a dark copy offset down, then the text itself."""
    main = text(value, size, color, align)
    if outline:
        main.update({"effect": "Outline", "effectColor": outline, "effectDistance": [3, -3]})
    return obj(name, [r, {"type": "ShadowedText", "textElements": ["@./Shadow#UiText", "@./Text#UiText"]}], [
        obj("Shadow", [rect(pos=drop, **FILL), text(value, size, shadow, align)]),
        obj("Text", [rect(**FILL), main]),
    ], active=active, scale=scale)

def button(name, caption, r, face, edge, target, method, size=88, texture=PILL, depth=14, icon=None):
    """A chunky button: a darker base that shows below a bright face, a gloss and a shadowed caption."""
    children = [
        obj("Face", [rect(amin=(0, 0), amax=(1, 1), pos=(0, depth / 2), size=(0, -depth)), image(face, texture, True)], [
            obj("Gloss", [rect(amin=(0.06, 0.5), amax=(0.94, 0.94), size=(0, 0)), image("#FFFFFF", texture)]),
        ] + ([label("Caption", caption, size, rect(**FILL), WHITE, edge, (0, -6), outline=edge)] if caption else [])
          + ([icon] if icon else [])),
    ]
    comps = [r, image(edge, texture, True),
             {"type": "UiButton", "onClick": [{"target": target, "method": method}]}]
    return obj(name, comps, children)

def framed(name, r, color, texture, children=(), rim="#1B2A4966", side=8, below=18, active=True):
    """A panel over a rim of its own shape, `side` units wide around it and `below` under it."""
    body = obj("Body", [rect(amin=(0, 0), amax=(1, 1), pos=(0, (below - side) / 2), size=(-2 * side, -(side + below))),
                        image(color, texture)])
    return obj(name, [r, image(rim, texture)], [body] + list(children), active=active)

def gloss_fix(o):
    # The gloss picture is the face shape at low alpha.
    for ch in o.get("children", []):
        if ch["name"] == "Gloss":
            for c in ch["components"]:
                if c["type"] == "UiImage":
                    c["color"] = "#FFFFFF40"
        gloss_fix(ch)
    return o

def screen_root(name, sorting, screen_component, children, group=True):
    comps = [rect(**FILL), {"type": "Canvas", "sortingOrder": sorting},
             {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
              "matchWidthOrHeight": 0.5},
             {"type": "GuiFitter"}, {"type": "ScreenArt"}]
    if group:
        comps.append({"type": "CanvasGroup"})
    if screen_component:
        comps.append(screen_component)
    return gloss_fix(obj(name, comps, children))

def write(name, data):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

RANKS = [("Rookie", "#C9D6E8"), ("Brawler", "#FF9F1C"), ("Champion", "#FFD23F"), ("Legend", "#FF5D8F")]

def rank_badge():
    stars = []
    spacing = 150
    for i, (rank, color) in enumerate(RANKS):
        x = (i - 1.5) * spacing
        stars.append(obj("Star_" + rank, [rect(pos=(x, 0), size=(130, 130)), image(color, STAR)], [
            obj("Outline", [rect(pos=(0, -6), size=(0, 0), amin=(0, 0), amax=(1, 1)), image("#1B2A4955", STAR)]),
            obj("Level", [rect(pos=(0, -6), size=(56, 56)),
                          {"type": "Animator", "controller": "RankLevel"},
                          {"type": "RankLevelLabel", "rankLevel": "@./LevelPop/Number#ShadowedText",
                           "starsAnimators": "@/Top/RankBadge/StarsBurst#RanksStarsAnimator"}], [
                obj("LevelPop", [rect(**FILL)], [
                    obj("Disc", [rect(**FILL), image(NAVY, DISC)]),
                    label("Number", "", 38, rect(**FILL), WHITE, "#00000000", (0, -3)),
                ]),
            ]),
        ]))
    # Each star's outline must draw under the star: swap to an under-layer by drawing the star on a child.
    for s in stars:
        comps = s["components"]
        color = comps[1]["color"]
        del comps[1]
        s["children"].insert(1, obj("Body", [rect(**FILL), image(color, STAR)]))
    burst = obj("StarsBurst", [rect(size=(900, 300)), {"type": "Animator", "controller": "RankBurst"},
                               {"type": "RanksStarsAnimator"}], [
        obj("Burst", [rect(**FILL)], [
            obj("Ray%d" % k, [rect(pos=((k - 3.5) * 110, (k % 2) * 80 - 40), size=(90, 90)),
                              image([YELLOW, WHITE, PINK, BLUE][k % 4], STAR)]) for k in range(8)
        ], scale=[0, 0, 0]),
    ], active=False)
    return obj("RankBadge", [placed(from_top(*HOME_BADGE), size=(640, 170)),
                             {"type": "Animator", "controller": "RankBadge"},
                             {"type": "RankInfoPanel",
                              "stars": [{"rankName": r, "rankLevel": "@/Top/RankBadge/Star_%s/Level#RankLevelLabel" % r}
                                        for r, _ in RANKS],
                              "starsAnimators": "@/Top/RankBadge/StarsBurst#RanksStarsAnimator"}],
               stars + [burst])

# Home screen places (centres below the top, landscape then phone): the stack sits above the character
# preview, which the camera shows in the middle of the screen, and the play button below it.
HOME_TITLE, HOME_NICKNAME, HOME_RANK, HOME_BADGE = (88, 175), (200, 365), (288, 530), (392, 700)

def home():
    nickname = framed("Nickname", placed(from_top(*HOME_NICKNAME), size=(600, 100)), WHITE, PILL, [
        obj("Text", [rect(amin=(0, 0), amax=(1, 1), size=(-100, 0)), text("", 52, NAVY)]),
        obj("Placeholder", [rect(amin=(0, 0), amax=(1, 1), size=(-100, 0)), text("Your nickname", 48, "#1B2A4966")]),
        obj("Pencil", [rect(amin=(1, 0.5), pos=(-56, 4), size=(52, 52)), image(ORANGE, DISC)]),
    ], side=5, below=10)
    # The text field takes the taps on its whole rect.
    nickname["components"][1]["raycastTarget"] = True
    nickname["components"].append({"type": "UiTextField", "textComponent": "@/Top/Nickname/Text#UiText",
                                   "placeholder": "@/Top/Nickname/Placeholder#UiText", "characterLimit": 16,
                                   "onEndEdit": [{"target": "@/", "method": "PlayerNameChanged"}]})
    top = obj("Top", [rect(amin=(0, 0), amax=(1, 1), size=(0, 0))], [
        label("Title", "TUMBLE ISLES", 130, placed(from_top(*HOME_TITLE), size=(900, 160)), YELLOW, NAVY,
              (0, -10), outline=NAVY),
        nickname,
        label("RankName", "Rookie", 64, placed(from_top(*HOME_RANK), size=(700, 90)), WHITE, NAVY, (0, -6),
              outline=NAVY),
        rank_badge(),
    ])
    # The colour arrows flank the character preview, near enough to read as its controls on a wide screen.
    arrows = [
        button("PreviousColor", "<", rect(pos=(-300, 0), size=(140, 140)), BLUE, BLUE_EDGE, "@/",
               "SelectPreviousColor", 84, DISC),
        button("NextColor", ">", rect(pos=(300, 0), size=(140, 140)), BLUE, BLUE_EDGE, "@/",
               "SelectNextColor", 84, DISC),
        label("ColorHint", "Pick your colour", 44, placed(from_top(665, 1230), size=(700, 60)), WHITE,
              NAVY, (0, -4), outline=NAVY),
    ]
    play = button("Play", "PLAY", placed(from_bottom(BANNER_H + 105, BANNER_H + 140), size=(600, 170)), GREEN, GREEN_EDGE, "@/",
                  "Play", 110)
    write("HomeScreen", screen_root("HomeScreen", 10, {
        "type": "HomeScreen", "visibleAtGameStartup": True, "profile": None, "coreGameEntrance": None,
        "playerName": "@/Top/Nickname#UiTextField", "rankName": "@/Top/RankName#ShadowedText",
        "rankInfoPanel": "@/Top/RankBadge#RankInfoPanel"}, [top] + arrows + [play] + cross_promo()))

# The promotion unit's place: between the colour hint and play on a phone, left of the character on a
# landscape screen, where no control is.
HOME_PROMO_X, HOME_PROMO_Y, HOME_PROMO_SIZE = from_middle(-660, 45), from_bottom(480, 596), (300, 250)
# Least time between two cross-promotion interstitials, seconds.
HOME_PROMO_COOLDOWN = 180

def cross_promo():
    """The publisher's promotion unit and its interstitial layer, wired by the prefabs' own bindings.

    The unit shows nothing until a promotion is ready (no loading look: without the publisher's session it
    stays hidden). The layer shows as the level begins, when a promotion is ready and the cool-down is over:
    the ads front's interstitial is only ever shown on the results screen, so the two never meet."""
    (ax, x), (ay, y) = HOME_PROMO_X, HOME_PROMO_Y
    place = rect(amin=(ax, ay), pos=(x, y), size=HOME_PROMO_SIZE)
    del place["type"]
    unit = {"prefab": "orbello/CrossPromoUnit", "name": "CrossPromo",
            "overrides": {"": {"UiRect": place, "CrossPromoUi": {"rootLoading": None}}}}
    layer = {"prefab": "orbello/CrossPromoInterstitial", "name": "CrossPromoInterstitial",
             "overrides": {"": {"CrossPromoInterstitialUi": {"showAtStart": True,
                                                             "coolDown": HOME_PROMO_COOLDOWN}}}}
    return [unit, layer]

def tutorial():
    numbers = []
    for name, value, color in (("Three", "3", PINK), ("Two", "2", ORANGE), ("One", "1", GREEN)):
        # Above the player's character, which the camera keeps in the middle of the screen.
        numbers.append(label(name, value, 460, placed(from_top(270, 650), size=(600, 520)), color, NAVY, (0, -22),
                             active=False, outline=WHITE))
    write("TutorialScreen", screen_root("TutorialScreen", 20, {
        "type": "TutorialScreen", "visibleAtGameStartup": False, "one": "@/One#ShadowedText",
        "two": "@/Two#ShadowedText", "three": "@/Three#ShadowedText"}, numbers))

def counter(name, caption, value, anchor_x, x, color, icon_tex):
    return obj(name, [rect(amin=(anchor_x, 1), pos=(x, -120), size=(340, 130)), image("#1B2A49AA", PILL)], [
        obj("Icon", [rect(amin=(0, 0.5), pos=(70, 0), size=(96, 96)), image(color, icon_tex)]),
        label("Caption", caption, 34, rect(amin=(0, 1), pivot=(0, 1), pos=(130, -12), size=(200, 40)), "#FFFFFFCC",
              "#00000000", (0, 0), "MiddleLeft"),
        label("Amount", value, 64, rect(amin=(0, 0), pivot=(0, 0), pos=(130, 10), size=(200, 74)), WHITE,
              "#00000088", (0, -4), "MiddleLeft"),
    ])

def gameplay():
    alive = counter("Alive", "STANDING", "7/10", 0, 200, BLUE, DISC)
    victims = counter("Victims", "VICTIMS", "0", 1, -200, YELLOW, STAR)
    fight = label("FightText", "FIGHT!", 240, placed(from_top(250, 640), size=(1000, 300)), YELLOW, NAVY, (0, -18),
                  active=False, outline=NAVY)
    write("GamePlayScreen", screen_root("GamePlayScreen", 15, {
        "type": "GamePlayScreen", "visibleAtGameStartup": False,
        "victimsAmountLabel": "@/Victims/Amount#ShadowedText", "aliveAmountLabel": "@/Alive/Amount#ShadowedText",
        "fightText": "@/FightText#ShadowedText"}, [alive, victims, fight]))

def revive():
    # Card and "No, thanks" fit between the top and the banner of a landscape screen.
    card = framed("Card", rect(pos=(0, 60), size=(800, 700)), WHITE, PANEL, [
        obj("Ribbon", [rect(amin=(0.5, 1), pos=(0, 0), size=(740, 150)), image(PINK_EDGE, PILL)], [
            obj("Face", [rect(amin=(0, 0), amax=(1, 1), pos=(0, 6), size=(0, -12)), image(PINK, PILL)]),
            label("Title", "SECOND CHANCE!", 76, rect(**FILL), WHITE, PINK_EDGE, (0, -6))]),
        obj("TimerBack", [rect(pos=(0, 100), size=(320, 320)), image("#E3E8F2", RING)]),
        obj("Timer", [rect(pos=(0, 100), size=(320, 320)),
                      image(GREEN, RING, imageType="Filled", fillMethod="Radial360", fillOrigin=2, fillAmount=1,
                            fillClockwise=True)]),
        obj("Heart", [rect(pos=(0, 100), size=(170, 170)), image(PINK, STAR)]),
        label("Hint", "Watch a short video to get back in the fight", 38,
              rect(pos=(0, -100), size=(760, 60)), NAVY, "#00000000", (0, 0)),
        button("AdsButton", "REVIVE", rect(amin=(0.5, 0), pos=(0, 105), size=(580, 160)), GREEN, GREEN_EDGE, "@/",
               "Revive", 88),
        button("AndroidAdsButton", "REVIVE", rect(amin=(0.5, 0), pos=(0, 105), size=(580, 160)), ORANGE,
               ORANGE_EDGE, "@/", "Revive", 88),
    ])
    for ch in card["children"]:
        if ch["name"] == "AndroidAdsButton":
            ch["active"] = False
    # Just under the card, on every screen shape.
    no_thanks = obj("NoThanks", [rect(pos=(0, -340), size=(480, 90)), image("#00000000", "", True),
                                 {"type": "UiButton", "onClick": [{"target": "@/", "method": "NoThanksClicked"}]}], [
        label("Caption", "No, thanks", 56, rect(**FILL), WHITE, NAVY, (0, -5)),
    ], active=False)
    content = obj("Content", [rect(**FILL)], [
        obj("Dim", [rect(**FILL), image("#0B1530B0", "", True)]), card, no_thanks])
    write("ReviveScreen", screen_root("ReviveScreen", 30, {
        "type": "ReviveScreen", "visibleAtGameStartup": False, "reviveCooldown": 10,
        "timer": "@/Content/Card/Timer#UiImage", "content": "@/Content",
        "androidAdsButton": "@/Content/Card/AndroidAdsButton#UiButton",
        "defaultAdsButton": "@/Content/Card/AdsButton#UiButton", "noThanks": "@/Content/NoThanks#UiButton"},
        [content]))

def results():
    # The logo and the results panel share a landscape screen's height above the banner.
    logo = obj("VictoryLogo", [placed(from_top(150, 330), size=(1000, 300))], [
        obj("Glow", [rect(pos=(0, 40), size=(360, 360)), image("#FFFFFF50", DISC)]),
        obj("BigStar", [rect(pos=(0, 70), size=(170, 170)), image(YELLOW, STAR)]),
        obj("StarL", [rect(pos=(-220, 40), size=(105, 105)), image(ORANGE, STAR)]),
        obj("StarR", [rect(pos=(220, 40), size=(105, 105)), image(ORANGE, STAR)]),
        label("Text", "VICTORY!", 140, rect(pos=(0, -50), size=(1000, 170)), YELLOW, NAVY, (0, -10), outline=NAVY),
    ], active=False)
    def stat(name, caption, value, y, color):
        return obj(name + "Row", [rect(amin=(0.5, 1), pos=(0, y), size=(680, 120)), image("#EEF2FA", PILL)], [
            obj("Icon", [rect(amin=(0, 0.5), pos=(80, 0), size=(90, 90)), image(color, STAR)]),
            label("Caption", caption, 54, rect(amin=(0, 0.5), pivot=(0, 0.5), pos=(170, 0), size=(300, 80)), NAVY,
                  "#00000000", (0, 0), "MiddleLeft"),
            label(name, value, 88, rect(amin=(1, 0.5), pivot=(1, 0.5), pos=(-60, 0), size=(220, 110)), PURPLE,
                  "#1B2A4933", (0, -5), "MiddleRight"),
        ])
    achievements = obj("Achievements", [rect(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -110), size=(760, 280))], [
        stat("Killed", "VICTIMS", "0", -60, PINK),
        stat("Top", "PLACE", "1", -200, BLUE),
    ])
    panel = framed("ResultsPanel", placed(from_bottom(BANNER_H + 310, BANNER_H + 430), size=(820, 560)), WHITE, PANEL, [
        obj("Ribbon", [rect(amin=(0.5, 1), pos=(0, 0), size=(620, 140)), image(PURPLE_EDGE, PILL)], [
            obj("Face", [rect(amin=(0, 0), amax=(1, 1), pos=(0, 6), size=(0, -12)), image(PURPLE, PILL)]),
            label("Title", "RESULTS", 80, rect(**FILL), WHITE, PURPLE_EDGE, (0, -6))]),
        obj("VictoryPlace", [rect(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -100), size=(760, 280))]),
        achievements,
        button("Continue", "CONTINUE", rect(amin=(0.5, 0), pos=(0, 95), size=(540, 140)), GREEN, GREEN_EDGE, "@/",
               "ContinueGame", 80),
    ], active=False)
    write("ContinueScreen", screen_root("ContinueScreen", 25, {
        "type": "ContinueScreen", "visibleAtGameStartup": False, "userCharacter": None,
        "victoryLogo": "@/VictoryLogo", "resultsPanel": "@/ResultsPanel",
        "userAchievementsPanel": "@/ResultsPanel/Achievements#UiRect",
        "victoryResultsContainer": "@/ResultsPanel/VictoryPlace#UiRect",
        "killedAmount": "@/ResultsPanel/Achievements/KilledRow/Killed#ShadowedText",
        "topLevel": "@/ResultsPanel/Achievements/TopRow/Top#ShadowedText", "confetti": None}, [logo, panel]))
    # The 3D confetti the results screen throws; a level scene links its camera and the screen's field, and
    # keeps it active at the start so that it attaches itself to the camera. Its place is the level cameras'
    # usual start (0, 6.8, -6.8), pitched 45 degrees, moved 6 units ahead and 1.5 up: above the player's
    # character, in front of the arena.
    write("Confetti", {"name": "Confetti", "components": [
        {"type": "Confetti", "mainCamera": None},
        {"type": "ParticleBurst", "preset": "Confetti", "count": 200, "speed": 7, "lifetime": 3.5, "gravity": 0.35,
         "size": 0.12},
        {"type": "BurstOnEnable"}], "transform": {"position": [0, 3.6, -1.5]}})

def ad_panel():
    # The card is as tall as the screen allows: 920 units in landscape, about 1300 on a tall phone.
    card_height = (1300 - 920) / (TALL_H - WIDE_H)
    picture = obj("Picture", [rect(amin=(0.5, 0.5 - card_height / 2), amax=(0.5, 0.5 + card_height / 2), pos=(0, 20),
                                   size=(900, 920 - WIDE_H * card_height)),
                              image("#8E5CF7", PANEL, True),
                              {"type": "UiButton", "onClick": [{"target": "@/", "method": "PressClick"}]}], [
        obj("Sun", [rect(amin=(0.5, 1), pos=(0, -240), size=(460, 460)), image("#FFFFFF55", DISC)]),
        obj("Star", [rect(amin=(0.5, 1), pos=(0, -240), size=(320, 320)), image(YELLOW, STAR)]),
        label("Headline", "Tumble Isles presents", 70, rect(pos=(0, -120), size=(860, 100)), WHITE, NAVY, (0, -6)),
        label("Tagline", "The sponsor's game would play here", 44, rect(pos=(0, -205), size=(860, 70)), "#FFFFFFDD",
              "#00000000", (0, 0)),
        obj("Install", [rect(amin=(0.5, 0), pos=(0, 115), size=(560, 150)), image(GREEN_EDGE, PILL)], [
            obj("Face", [rect(amin=(0, 0), amax=(1, 1), pos=(0, 7), size=(0, -14)), image(GREEN, PILL)], [
                label("Caption", "INSTALL", 76, rect(**FILL), WHITE, "#00000055", (0, -5))]),
        ]),
    ])
    badge = obj("AdBadge", [rect(amin=(0, 1), pos=(130, -110), size=(140, 70)), image("#00000088", PILL)], [
        obj("Text", [rect(**FILL), text("AD", 44, WHITE)])])
    countdown = obj("Countdown", [rect(amin=(1, 1), pos=(-120, -110), size=(110, 110)), image("#00000088", DISC)], [
        obj("Text", [rect(**FILL), text("5", 60, WHITE)])])
    close = button("Close", "X", rect(amin=(1, 1), pos=(-120, -110), size=(120, 120)), "#FFFFFF", "#9AA7BD", "@/",
                   "PressClose", 64, DISC, depth=8)
    # The close cross reads better dark on white.
    close["children"][0]["children"][-1]["children"][1]["components"][1]["color"] = NAVY
    close["active"] = False
    write("AdPanel", screen_root("AdPanel", 200, {
        "type": "AdPanelView", "picture": "@/Picture#UiImage", "headline": "@/Picture/Headline#ShadowedText",
        "countdownLabel": "@/Countdown/Text#UiText", "closeButton": "@/Close#UiButton",
        "clickArea": "@/Picture#UiButton"}, [obj("Backdrop", [rect(**FILL), image("#05070CF0", "", True)]),
                                             picture, badge, countdown, close]))

def victim_added():
    write("VictimAdded", {"name": "VictimAdded", "active": False, "transform": {"position": [0, 2.4, 0]},
                          "components": [
        {"type": "VictimAddedAnimation", "amountLabel": "@/Label#WorldText", "amountShadow": "@/Shadow#WorldText"}],
        "children": [
            {"name": "Shadow", "components": [
                {"type": "WorldText", "text": "+1", "color": [0.106, 0.165, 0.286, 0.6], "size": 0.7,
                 "offset": [0.04, -0.06, 0]}]},
            {"name": "Label", "components": [
                {"type": "WorldText", "text": "+1", "color": [1.0, 0.82, 0.25, 1.0], "size": 0.7,
                 "outlineColor": [0.106, 0.165, 0.286, 1.0], "outlineWidth": 0.12}]}]})

home(); tutorial(); gameplay(); revive(); results(); ad_panel(); victim_added()
