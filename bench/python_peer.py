#!/usr/bin/python3
"""What a user would write instead of the program: one requests.Session
reading the pages of a board one after another with the same request header
lines, the rows cut out with `re`, printed as tab-separated UTF-8.

    python_peer.py KIND URL_PATTERN PAGES CA_FILE

KIND is "deal-d3" or "site-c" (which patterns and which page charset to
use: the deal site's pages are UTF-8, site C's GBK); URL_PATTERN holds {}
for the page number; CA_FILE is the PEM bundle of trusted CAs.
"""
import re
import sys

import requests

HEADERS = {
    "User-Agent": "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
    "Accept": "text/html, application/xhtml+xml, */*",
    "Accept-Encoding": "gbk, GB2312",
    "Accept-Language": "zh-cn",
    "Content-Type": "application/x-www-form-urlencoded",
    "Cache-Control": "no-cache",
}

DEAL_D3 = re.compile(
    r"<a class='label label-important' href='/\?cat=.*?'>(.*?)<i class='label-arrow'></i></a>"
    r"[\s\S]*?<span class='muted'><i class='fa fa-clock-o'></i>(.*?)</span>"
    r"[\s\S]*?<span class=\"muted\"><i class=\"fa fa-user\"></i> <a href=\"\">(.*?)</a></span>"
    r"[\s\S]*?<span class='note'>(.*?)\n?</span>"
    r"[\s\S]*?<a  class='yueduqw'  target='_blank' href='(.*?)' >阅读全文</a>")
SITE_C_ENTRY = re.compile(r'<h4 class="nlc_tit"><a href="(.*?)" title="(.*?) ">(.*?) </a></h4>')
SITE_C_DETAIL = re.compile(
    r'<p class="nlc_time">文件大小：<em>(.*?)</em>&nbsp;&nbsp;&nbsp;下载次数：<em>(.*?)</em>'
    r'&nbsp;&nbsp;&nbsp;授权方式：<em>(.*?)</em>&nbsp;&nbsp;&nbsp;运行平台：<em>(.*?)</em></p>\r')


CHARSETS = {"deal-d3": "utf-8", "site-c": "gbk"}


def rows_of(kind, text):
    if kind == "deal-d3":
        for m in DEAL_D3.finditer(text):
            yield (m[1], m[4], m[3], m[2], m[5])
    else:
        entries = SITE_C_ENTRY.findall(text)
        details = SITE_C_DETAIL.findall(text)
        for (href, title, _), (size, count, licence, platform) in zip(entries, details):
            yield (title, href, count, size, licence, platform)


def main():
    kind, pattern, pages, ca_file = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    out = []
    with requests.Session() as session:
        session.headers.clear()
        session.headers.update(HEADERS)
        session.trust_env = False
        for k in range(1, pages + 1):
            answer = session.get(pattern.replace("{}", str(k)), verify=ca_file)
            answer.raise_for_status()
            text = answer.content.decode(CHARSETS[kind], errors="replace")
            for row in rows_of(kind, text):
                out.append("\t".join(row))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
