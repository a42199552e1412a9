#!/usr/bin/python3
"""Checks an HTML report as a browser would read it. Debian's own Python runs it: html5lib is
Debian's package python3-html5lib.

Usage:
  html_check.py safe FILE          parses FILE as HTML5 in strict mode (any parse error fails) and
                                   fails on a script, an event-handler attribute, anything that
                                   fetches (src, srcset, url(), @import) or a link other than the
                                   coverage page's
  html_check.py forged FILE        FILE is the report of the forged-markup phone: its name shows
                                   as text, and no forged element exists
  html_check.py page-one FILE      prints what page 1 must show, one text a line: the verdict,
                                   the serial number and the main issues' titles
"""
import sys
import xml.etree.ElementTree as ET

import html5lib

NS = "{http://www.w3.org/1999/xhtml}"
COVERAGE = "https://checkcoverage.apple.com/"


def parse(path):
    with open(path, "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True)
    try:
        return parser.parse(data, transport_encoding="utf-8")
    except html5lib.html5parser.ParseError as err:
        sys.exit(f"{path}: not valid HTML5: {err}")


def text_of(element):
    return "".join(element.itertext())


def fail(path, why):
    sys.exit(f"{path}: {why}")


def safe(path):
    root = parse(path)
    for el in root.iter():
        tag = el.tag.replace(NS, "") if isinstance(el.tag, str) else ""
        if tag in ("script", "iframe", "object", "embed", "img", "link", "base", "form"):
            fail(path, f"holds a <{tag}> element")
        for name, value in el.attrib.items():
            name = name.split("}")[-1].lower()
            if name.startswith("on"):
                fail(path, f"<{tag}> has the event handler {name}")
            if name in ("src", "srcset", "action", "formaction", "xlink:href", "background"):
                fail(path, f"<{tag}> fetches through {name}={value!r}")
            if name == "href" and value != COVERAGE:
                fail(path, f"<{tag}> links {value!r}")
            if name == "style" and ("url(" in value or "@import" in value):
                fail(path, f"<{tag}> style fetches: {value!r}")
        if tag == "style" and ("url(" in (el.text or "") or "@import" in (el.text or "")):
            fail(path, "the style sheet fetches something")
    links = [el for el in root.iter(NS + "a")]
    if len(links) != 1:
        fail(path, f"want exactly the coverage link, found {len(links)} links")


def forged(path):
    root = parse(path)
    body = text_of(root.find(f"{NS}body"))
    for shown in ("<b>iPhone</b>", '<img src=x onerror="alert(1)">',
                  '<a href="https://evil.example/">pay</a>', "<script>alert('owned')</script>"):
        if shown not in body:
            fail(path, f"the forged text {shown!r} is not shown as text")
    for tag in ("b", "img", "script"):
        if root.find(f".//{NS}{tag}") is not None:
            fail(path, f"a forged <{tag}> became an element")


def page_one(path):
    root = parse(path)

    def by_class(name):
        return [el for el in root.iter() if name in (el.get("class") or "").split()]

    print(text_of(by_class("verdict-text")[0]))
    # The phone card's list: the serial number is the value after its label in any language.
    for dl in root.iter(f"{NS}dl"):
        items = list(dl)
        for label, value in zip(items[::2], items[1::2]):
            if text_of(label) in ("Serial number", "Seriennummer", "序列号"):
                print(text_of(value))
    for issue in by_class("issue-title"):
        print(text_of(issue))


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("safe", "forged", "page-one"):
        sys.exit(__doc__)
    {"safe": safe, "forged": forged, "page-one": page_one}[sys.argv[1]](sys.argv[2])
