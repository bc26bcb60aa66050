"""Lays out one HTML page as a PDF for quillory-server, which runs this under its limits.

Usage: pdf_driver.py PAGE.html UPLOADS.json OUT.pdf MARGIN_MM MAX_PAGES

The page comes from a client, so it may name any address. Only two kinds are ever read: data
addresses, decoded here, and the service's own uploads, which the service resolved beforehand and
lists in UPLOADS.json as {stored name: file}. Everything else (local files, every network
address) is refused by the fetcher, which is the only way WeasyPrint reads a resource; it runs no
script.

Exit status: 0 written, 3 more pages than MAX_PAGES, 4 the page cannot be laid out.
"""

import base64
import json
import mimetypes
import re
import sys
import urllib.parse

import weasyprint

# Relative addresses need a base to be resolved at all; this one is a reserved name that no
# network knows, and the fetcher below looks only at an address's path anyway.
PLACEHOLDER_BASE = "https://uploads.invalid/"
UPLOAD_PATH = re.compile(r"/uploads/([0-9a-f]{32}(?:\.[a-z0-9]{1,10})?)")


class Refused(Exception):
    pass


def decode_data_address(url):
    header, comma, payload = url[len("data:"):].partition(",")
    if not comma:
        raise Refused("malformed data address")
    parameters = header.split(";")
    mime_type = parameters[0] or "text/plain"
    raw = urllib.parse.unquote_to_bytes(payload)
    if "base64" in parameters[1:]:
        raw = base64.b64decode(raw)
    return {"string": raw, "mime_type": mime_type}


def make_fetcher(uploads):
    def fetch(url, timeout=10, ssl_context=None):
        if url.startswith("data:"):
            return decode_data_address(url)
        path = urllib.parse.urlsplit(url).path
        match = UPLOAD_PATH.fullmatch(path)
        if match and match.group(1) in uploads:
            name = match.group(1)
            with open(uploads[name], "rb") as upload:
                return {
                    "string": upload.read(),
                    "mime_type": mimetypes.guess_type(name)[0] or "application/octet-stream",
                }
        raise Refused("only data addresses and this service's uploads may be used")

    return fetch


def main(page_path, uploads_path, output_path, margin_mm, max_pages):
    with open(uploads_path, encoding="utf-8") as listing:
        uploads = json.load(listing)
    with open(page_path, "rb") as page:
        html = page.read()
    fetcher = make_fetcher(uploads)
    margin = float(margin_mm)
    # A user stylesheet: the page's own @page rule, written from the same settings, comes first.
    defaults = weasyprint.CSS(
        string="@page { size: A4; margin: %.2fmm; }" % margin, url_fetcher=fetcher
    )
    try:
        document = weasyprint.HTML(
            string=html, base_url=PLACEHOLDER_BASE, url_fetcher=fetcher, encoding="utf-8"
        ).render(stylesheets=[defaults])
    except (RecursionError, ValueError, TypeError, AttributeError, IndexError, KeyError) as error:
        print("cannot lay out the page: %s" % type(error).__name__, file=sys.stderr)
        return 4
    if len(document.pages) > int(max_pages):
        print("%d pages" % len(document.pages), file=sys.stderr)
        return 3
    document.write_pdf(output_path)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
