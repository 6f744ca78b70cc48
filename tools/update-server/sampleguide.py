"""The system guide pages of the sample data (sample/guide.json): one HTML
page per region, site language and platform key under OUT/files/guide/,
and one picture per platform (SVG, drawn here) under OUT/files/img/guide/.
The server answers /<region>/<language>/systemGuide/v2/<platform> with the
page; the page shows its picture from /img/guide/<platform>.svg."""
import html
import json
import os

PAGE_STYLE = """
html, body { margin: 0; padding: 0; background: #ffffff; color: #222831; }
body { font-family: "Noto Sans", "NanumGothic", "DejaVu Sans", sans-serif; font-size: 13px; line-height: 1.35; }
main { display: flex; align-items: flex-start; padding: 14px 18px; gap: 18px; }
figure { margin: 0; flex: none; }
section { flex: 1; min-width: 0; }
h1 { margin: 0 0 2px; font-size: 19px; }
.platform { margin: 0 0 6px; color: #5c6670; font-size: 12px; }
.intro { margin: 0 0 6px; }
ol { margin: 0 0 6px; padding-inline-start: 20px; }
li { margin-bottom: 3px; }
.note { margin: 0; color: #5c6670; font-size: 12px; }
"""


def _escape(text):
    return html.escape(text, quote=True)


def picture(platform):
    """A head unit of the platform: its screen showing a map, the slot below
    it and the SD card or USB stick going in."""
    width, height = 240, 180
    screen_w, screen_h = platform["screen"]
    accent = platform["accent"]
    sx = (width - screen_w) // 2
    sy = 18
    slot_y = sy + screen_h + 22
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (
            width, height, width, height),
        '<rect x="4" y="4" width="%d" height="%d" rx="16" fill="#eef1f4"/>' % (width - 8, height - 8),
        # The unit and its screen with a map: roads and the car's position.
        '<rect x="%d" y="%d" width="%d" height="%d" rx="10" fill="#39414a"/>' % (
            sx - 10, sy - 8, screen_w + 20, screen_h + 46),
        '<rect x="%d" y="%d" width="%d" height="%d" rx="4" fill="#1f3a56"/>' % (sx, sy, screen_w, screen_h),
        '<path d="M%d %d L%d %d L%d %d" stroke="#9fb6cc" stroke-width="5" fill="none"/>' % (
            sx + 8, sy + screen_h - 10, sx + screen_w // 2, sy + screen_h // 2, sx + screen_w - 12, sy + 14),
        '<path d="M%d %d L%d %d" stroke="#6f8aa5" stroke-width="3" fill="none"/>' % (
            sx + screen_w // 3, sy + 6, sx + screen_w // 2 + 20, sy + screen_h - 6),
        '<circle cx="%d" cy="%d" r="7" fill="%s" stroke="#ffffff" stroke-width="2"/>' % (
            sx + screen_w // 2, sy + screen_h // 2, accent),
        # The slot.
        '<rect x="%d" y="%d" width="44" height="6" rx="3" fill="#14181c"/>' % (width // 2 - 22, slot_y),
    ]
    top = slot_y + 12
    if platform["medium"] == "usb":
        # A USB stick: body and plug, pointing up into the slot.
        parts += ['<rect x="%d" y="%d" width="16" height="10" fill="#b8c0c8"/>' % (width // 2 - 8, top),
                  '<rect x="%d" y="%d" width="26" height="26" rx="4" fill="%s"/>' % (width // 2 - 13, top + 10,
                                                                                    accent)]
    else:
        # An SD card with its cut corner.
        x = width // 2 - 15
        parts += ['<path d="M%d %d h22 l8 8 v26 h-30 z" fill="%s"/>' % (x, top, accent),
                  '<rect x="%d" y="%d" width="18" height="4" fill="#ffffff" opacity="0.7"/>' % (x + 4, top + 6)]
    parts += ['<path d="M%d %d l-8 10 h16 z" fill="#14181c"/>' % (width // 2 + 40, top - 2),
              '<rect x="%d" y="%d" width="4" height="18" fill="#14181c"/>' % (width // 2 + 38, top + 8),
              '</svg>']
    return "\n".join(parts) + "\n"


def page(text, key, platform, language_tag):
    """The guide page of one platform in one language."""
    steps = "\n".join("<li>%s</li>" % _escape(step) for step in text["steps"])
    caption = ""
    if platform["label"]:
        caption = '<p class="platform">%s: %s</p>' % (_escape(text["platform"]), _escape(platform["label"]))
    return """<!DOCTYPE html>
<html lang="%(lang)s">
<head>
<meta charset="utf-8">
<title>%(title)s</title>
<style>%(style)s</style>
</head>
<body>
<main>
<figure><img src="/img/guide/%(key)s.svg" width="240" height="180" alt=""></figure>
<section>
<h1>%(title)s</h1>
%(caption)s
<p class="intro">%(intro)s</p>
<ol>
%(steps)s
</ol>
<p class="note">%(note)s</p>
</section>
</main>
</body>
</html>
""" % {"lang": _escape(language_tag), "title": _escape(text["title"]), "style": PAGE_STYLE,
       "key": _escape(key), "caption": caption,
       "intro": _escape(text["intro"]), "steps": steps, "note": _escape(text["note"])}


def write_guide(manifest_path, files, write):
    """Writes the pages and pictures below `files`; returns the list of
    pages written, as (address path, title) pairs."""
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    written = []
    for key, platform in sorted(manifest["platforms"].items()):
        write(os.path.join(files, "img", "guide", key + ".svg"), picture(platform).encode())
    for region, languages in sorted(manifest["regions"].items()):
        for site_language, text_language in sorted(languages.items()):
            text = manifest["texts"][text_language]
            for key, platform in sorted(manifest["platforms"].items()):
                write(os.path.join(files, "guide", region, site_language, key + ".html"),
                      page(text, key, platform, text_language).encode())
                written.append(("/%s/%s/systemGuide/v2/%s" % (region, site_language, key), text["title"]))
    return written
