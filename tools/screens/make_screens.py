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
        ] + ([label("Caption", caption, size, rect(**FILL), WHITE, "#00000055", (0, -6))] if caption else [])
          + ([icon] if icon else [])),
    ]
    comps = [r, image(edge, texture, True),
             {"type": "UiButton", "onClick": [{"target": target, "method": method}]}]
    return obj(name, comps, children)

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
    spacing = 190
    for i, (rank, color) in enumerate(RANKS):
        x = (i - 1.5) * spacing
        stars.append(obj("Star_" + rank, [rect(pos=(x, 0), size=(170, 170)), image(color, STAR)], [
            obj("Outline", [rect(pos=(0, -6), size=(0, 0), amin=(0, 0), amax=(1, 1)), image("#1B2A4955", STAR)]),
            obj("Level", [rect(pos=(0, -8), size=(70, 70)),
                          {"type": "Animator", "controller": "RankLevel"},
                          {"type": "RankLevelLabel", "rankLevel": "@./LevelPop/Number#ShadowedText",
                           "starsAnimators": "@/Top/RankBadge/StarsBurst#RanksStarsAnimator"}], [
                obj("LevelPop", [rect(**FILL)], [
                    obj("Disc", [rect(**FILL), image(NAVY, DISC)]),
                    label("Number", "1", 46, rect(**FILL), WHITE, "#00000000", (0, -3)),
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
    return obj("RankBadge", [rect(pos=(0, -640), size=(800, 200), amin=(0.5, 1)),
                             {"type": "Animator", "controller": "RankBadge"},
                             {"type": "RankInfoPanel",
                              "stars": [{"rankName": r, "rankLevel": "@/Top/RankBadge/Star_%s/Level#RankLevelLabel" % r}
                                        for r, _ in RANKS],
                              "starsAnimators": "@/Top/RankBadge/StarsBurst#RanksStarsAnimator"}],
               stars + [burst])

def home():
    nickname = obj("Nickname", [rect(pos=(0, -330), size=(640, 110), amin=(0.5, 1)),
                                image(WHITE, PILL, True),
                                {"type": "UiTextField", "textComponent": "@/Top/Nickname/Text#UiText",
                                 "placeholder": "@/Top/Nickname/Placeholder#UiText", "characterLimit": 16,
                                 "onEndEdit": [{"target": "@/", "method": "PlayerNameChanged"}]}], [
        obj("Text", [rect(amin=(0, 0), amax=(1, 1), size=(-80, 0)), text("", 56, NAVY)]),
        obj("Placeholder", [rect(amin=(0, 0), amax=(1, 1), size=(-80, 0)), text("Your nickname", 52, "#1B2A4966")]),
        obj("Pencil", [rect(amin=(1, 0.5), pos=(-60, 0), size=(56, 56)), image(ORANGE, DISC)]),
    ])
    top = obj("Top", [rect(amin=(0, 0), amax=(1, 1), size=(0, 0))], [
        label("Title", "TUMBLE ISLES", 150, rect(amin=(0.5, 1), pos=(0, -160), size=(1000, 180)), YELLOW, NAVY,
              (0, -12), outline=NAVY),
        nickname,
        label("RankName", "Rookie", 72, rect(amin=(0.5, 1), pos=(0, -470), size=(800, 100)), WHITE, NAVY, (0, -6),
              outline=NAVY),
        rank_badge(),
    ])
    arrows = [
        button("PreviousColor", "<", rect(amin=(0, 0.5), pos=(130, -60), size=(150, 150)), BLUE, BLUE_EDGE, "@/",
               "SelectPreviousColor", 90, DISC),
        button("NextColor", ">", rect(amin=(1, 0.5), pos=(-130, -60), size=(150, 150)), BLUE, BLUE_EDGE, "@/",
               "SelectNextColor", 90, DISC),
        label("ColorHint", "Pick your colour", 44, rect(amin=(0.5, 0.5), pos=(0, -230), size=(700, 60)), WHITE,
              NAVY, (0, -4)),
    ]
    play = button("Play", "PLAY", rect(amin=(0.5, 0), pos=(0, 230), size=(640, 200)), GREEN, GREEN_EDGE, "@/",
                  "Play", 110)
    write("HomeScreen", screen_root("HomeScreen", 10, {
        "type": "HomeScreen", "visibleAtGameStartup": True, "profile": None, "coreGameEntrance": None,
        "playerName": "@/Top/Nickname#UiTextField", "rankName": "@/Top/RankName#ShadowedText",
        "rankInfoPanel": "@/Top/RankBadge#RankInfoPanel"}, [top] + arrows + [play]))

def tutorial():
    numbers = []
    for name, value, color in (("Three", "3", PINK), ("Two", "2", ORANGE), ("One", "1", GREEN)):
        numbers.append(label(name, value, 460, rect(pos=(0, 120), size=(600, 520)), color, NAVY, (0, -22),
                             active=False, outline=WHITE))
    write("TutorialScreen", screen_root("TutorialScreen", 20, {
        "type": "TutorialScreen", "visibleAtGameStartup": False, "one": "@/One#ShadowedText",
        "two": "@/Two#ShadowedText", "three": "@/Three#ShadowedText"}, numbers))

def counter(name, caption, value, anchor_x, x, color, icon_tex):
    return obj(name, [rect(amin=(anchor_x, 1), pos=(x, -120), size=(340, 130)), image("#1B2A49AA", PILL)], [
        obj("Icon", [rect(amin=(0, 0.5), pos=(70, 0), size=(96, 96)), image(color, icon_tex)]),
        label("Caption", caption, 30, rect(amin=(0, 1), pivot=(0, 1), pos=(130, -14), size=(200, 36)), "#FFFFFFCC",
              "#00000000", (0, 0), "MiddleLeft"),
        label("Amount", value, 64, rect(amin=(0, 0), pivot=(0, 0), pos=(130, 10), size=(200, 74)), WHITE,
              "#00000088", (0, -4), "MiddleLeft"),
    ])

def gameplay():
    alive = counter("Alive", "STANDING", "7/10", 0, 200, BLUE, DISC)
    victims = counter("Victims", "VICTIMS", "0", 1, -200, YELLOW, STAR)
    fight = label("FightText", "FIGHT!", 240, rect(pos=(0, 200), size=(1000, 300)), YELLOW, NAVY, (0, -18),
                  active=False, outline=NAVY)
    write("GamePlayScreen", screen_root("GamePlayScreen", 15, {
        "type": "GamePlayScreen", "visibleAtGameStartup": False,
        "victimsAmountLabel": "@/Victims/Amount#ShadowedText", "aliveAmountLabel": "@/Alive/Amount#ShadowedText",
        "fightText": "@/FightText#ShadowedText"}, [alive, victims, fight]))

def revive():
    card = obj("Card", [rect(pos=(0, 20), size=(800, 780)), image(WHITE, PANEL)], [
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
    no_thanks = obj("NoThanks", [rect(amin=(0.5, 0), pos=(0, 75), size=(480, 110)), image("#00000000", "", True),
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
    logo = obj("VictoryLogo", [rect(amin=(0.5, 1), pos=(0, -180), size=(1000, 300))], [
        obj("Glow", [rect(pos=(0, 40), size=(440, 440)), image("#FFFFFF50", DISC)]),
        obj("BigStar", [rect(pos=(0, 60), size=(240, 240)), image(YELLOW, STAR)]),
        obj("StarL", [rect(pos=(-250, 30), size=(130, 130)), image(ORANGE, STAR)]),
        obj("StarR", [rect(pos=(250, 30), size=(130, 130)), image(ORANGE, STAR)]),
        label("Text", "VICTORY!", 160, rect(pos=(0, -90), size=(1000, 190)), YELLOW, NAVY, (0, -12), outline=NAVY),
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
    panel = obj("ResultsPanel", [rect(amin=(0.5, 0.36), pos=(0, 0), size=(820, 560)), image(WHITE, PANEL)], [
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
    # The 3D confetti the results screen throws; a level scene links its camera and the screen's field.
    write("Confetti", {"name": "Confetti", "components": [
        {"type": "Confetti", "mainCamera": None},
        {"type": "ParticleBurst", "preset": "Confetti", "count": 140, "speed": 7, "lifetime": 3.5, "gravity": 0.35,
         "size": 0.12},
        {"type": "BurstOnEnable"}], "transform": {"position": [0, 1.5, 5]}})

def ad_panel():
    picture = obj("Picture", [rect(pos=(0, 60), size=(900, 1240)), image("#8E5CF7", PANEL, True),
                              {"type": "UiButton", "onClick": [{"target": "@/", "method": "PressClick"}]}], [
        obj("Sun", [rect(pos=(0, 220), size=(520, 520)), image("#FFFFFF55", DISC)]),
        obj("Star", [rect(pos=(0, 220), size=(360, 360)), image(YELLOW, STAR)]),
        label("Headline", "Tumble Isles presents", 70, rect(pos=(0, -160), size=(860, 100)), WHITE, NAVY, (0, -6)),
        label("Tagline", "The sponsor's game would play here", 44, rect(pos=(0, -250), size=(860, 70)), "#FFFFFFDD",
              "#00000000", (0, 0)),
        obj("Install", [rect(amin=(0.5, 0), pos=(0, 130), size=(560, 150)), image(GREEN_EDGE, PILL)], [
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
