// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of every fuzz target into OUT/<target>/: inputs made
// by this project's own writers and by the cache tests' entry builders, so
// the fuzzers start from well-formed files and mutate inward.
#include "CacheFixtures.h"
#include "ContainerFixtures.h"
#include "files/SettingsFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kel::test::brotlied;
using kel::test::gzipped;

// Page text reused by many seeds: addresses in a mailto link and in plain text, near misses such
// as x@y, one CRLF and one LF line end, and a long address with several dotted parts.
const std::string kPage = "<html><body>Write to <a href=\"mailto:Info@Example.COM\">us</a> or "
                          "sales.team@shop-1.example.org, not to x@y or @nobody.\r\n"
                          "Long: first.last_name-2@sub.domain.example.co.uk</body></html>\n";

// One target's seed folder, <root>/<target>; constructing it creates the folder and any missing
// parents, and constructing it again for the same target leaves the existing folder as it is.
class SeedFolder {
public:
    SeedFolder(const fs::path& root, const std::string& target) : m_dir(root / target) {
        fs::create_directories(m_dir);
    }
    // Writes in binary mode and replaces any earlier file of that name; the temporary stream is
    // closed at the end of the statement.
    void add(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    const fs::path& dir() const { return m_dir; }

private:
    fs::path m_dir;
};

// Puts raw bytes ahead of a payload: {7, 1} and "ab" give the four bytes 7, 1, 'a', 'b'.
std::string withPrefix(std::initializer_list<unsigned char> prefix, const std::string& rest) {
    return std::string(prefix.begin(), prefix.end()) + rest;
}

// The scanner seeds differ in their two leading bytes and in their text; long-run builds a
// 300-byte local part and a 70-byte label before ".com", then a 70-byte local part.
void scannerSeeds(const fs::path& root) {
    const SeedFolder seeds(root, "address_scanner");
    seeds.add("page", withPrefix({7, 1}, kPage));
    seeds.add("whole", withPrefix({255, 2}, kPage));
    seeds.add("bytewise", withPrefix({1, 3}, "a@b.cd x.y@z.example -@-.-- a@@b.cd\xc3\xa9@x.fr"));
    seeds.add("long-run", withPrefix({16, 4}, std::string(300, 'a') + "@" + std::string(70, 'b') +
                                                  ".com " + std::string(70, 'c') + "@d.ef"));
}

// Two seeds come from SettingsFile::save, one from a filled state and one from the initial state;
// cut-short is hand-written CRLF text.
void settingsSeeds(const fs::path& root) {
    const SeedFolder seeds(root, "settings_file");
    kel::SearchState state = kel::SearchState::initial();
    state.options.filters = {"example.com,shop.org", "spam.net", "info,sales", "noreply"};
    state.queue = {"/home/user/Documents/", "/home/user/list.txt",
                   std::string(kel::kInternetCacheEntry)};
    state.processed.append("/home/user/a.html");
    state.processed.append("/home/user/b.txt");
    state.results.append("info@example.com");
    state.results.append("sales.team@shop-1.example.org");
    state.lastFolder = "/home/user";
    const std::string path = (seeds.dir() / "full").string();
    kel::SettingsFile::save(path, state);
    kel::SettingsFile::save((seeds.dir() / "initial").string(), kel::SearchState::initial());
    seeds.add("cut-short", "htm,txt\r\n\r\n\r\n\r\n\r\n/home/a/\r\nend\r\n/home/a/x.txt\r\n");
}

// long-line puts one 70000-byte line before the mixed text, which has CRLF, LF, a doubled CR
// before LF, a lone CR, blank lines and no final line end.
void lineSeeds(const fs::path& root) {
    const std::string text = "first\r\nsecond\nthird\r\r\nlone\rcarriage\r\n\r\n\nlast without end";
    SeedFolder(root, "line_reader").add("mixed", text);
    SeedFolder(root, "line_reader").add("long-line", std::string(70000, 'x') + "\n" + text);
    SeedFolder(root, "block_line_reader").add("small-blocks", withPrefix({5}, text));
    SeedFolder(root, "block_line_reader").add("one-block", withPrefix({255}, text));
    const SeedFolder list(root, "file_list_import");
    // The list mixes folders, files, a relative path, a bracketed line, the root, a two-byte line
    // and a last line ended by LF alone.
    list.add("routes", "/home/user/Documents/\r\n/home/user/list.txt\r\nrelative/path\r\n"
                       "<< INTERNET TEMP FILES >>\r\n/\r\nab\r\n/tmp/x\n");
}

// Each variant copies a base entry and differs from it only in the fields assigned after the copy:
// an encoded body without the key hash, or a truncated entry with a 206 status and no body CRC.
void cacheSeeds(const fs::path& root) {
    const SeedFolder chromium(root, "chromium_simple_entry");
    kel::test::ChromiumEntry plain;
    plain.url = "http://site.example/page.html";
    plain.fields = {{"Content-Type", "text/html"}};
    plain.body = kPage;
    chromium.add("plain", plain.file());
    kel::test::ChromiumEntry gz = plain;
    gz.fields.emplace_back("Content-Encoding", "gzip");
    gz.body = gzipped(kPage);
    gz.keySha256 = false;
    chromium.add("gzip-no-sha", gz.file());
    kel::test::ChromiumEntry cut = plain;
    cut.truncatedFlag = true;
    cut.bodyCrc = false;
    cut.status = "HTTP/1.1 206 Partial Content";
    chromium.add("partial", cut.file());

    const SeedFolder firefox(root, "firefox_cache2_entry");
    kel::test::FirefoxEntry entry;
    entry.key = "a,:http://site.example/page.html";
    entry.fields = {{"Content-Type", "text/html"},
                    {"Content-Length", std::to_string(kPage.size())}};
    entry.body = kPage;
    firefox.add("plain", withPrefix({1}, entry.file()));
    firefox.add("plain-as-is", withPrefix({0}, entry.file()));
    kel::test::FirefoxEntry br = entry;
    br.key = "O^partitionKey=%28http%2Csite.example%29,:https://site.example/a.txt";
    br.fields = {{"Content-Encoding", "br"}};
    br.body = brotlied(kPage);
    br.extraElements = {{"security-info", "abc"}, {"alt-data", "1;0,javascript/moz-bytecode"}};
    firefox.add("brotli", withPrefix({1}, br.file()));
    kel::test::FirefoxEntry old = entry;
    old.version = 3;
    old.encrypted = true;
    firefox.add("version3-encrypted", withPrefix({1}, old.file()));
    const SeedFolder head(root, "response_head");
    // sizeof counts the array's own final NUL, so subtracting one keeps every embedded NUL
    // separator, including the closing pair; constructing from the bare pointer would stop at the
    // first NUL.
    static constexpr char kNulHead[] = "HTTP/1.1 200 OK\0Content-Type: text/html\0"
                                       "Content-Encoding: gzip, br\0Content-Length: 42\0\0";
    head.add("nul-separated", std::string(kNulHead, sizeof kNulHead - 1));
    head.add("crlf", "HTTP/1.1 206 Partial Content\r\ncontent-length: 7\r\nSet-Cookie: a=b\r\n"
                     "Set-Cookie: c=d\r\n\r\n");
}

// Each body seed compresses kPage twice over; the zlib and raw seeds hold the same text from
// zlibDeflated and rawDeflated, and the zeros seed holds 5000 zero bytes.
void bodySeeds(const fs::path& root) {
    const std::string text = kPage + kPage;
    SeedFolder(root, "gzip_body").add("page", withPrefix({64}, gzipped(text)));
    SeedFolder(root, "gzip_body").add("tight-bound", withPrefix({0}, gzipped(text)));
    SeedFolder(root, "deflate_body").add("zlib", withPrefix({64}, kel::test::zlibDeflated(text)));
    SeedFolder(root, "deflate_body").add("raw", withPrefix({64}, kel::test::rawDeflated(text)));
    SeedFolder(root, "brotli_body").add("page", withPrefix({64}, brotlied(text)));
    SeedFolder(root, "brotli_body")
        .add("zeros", withPrefix({1}, brotlied(std::string(5000, '\0'))));
}

// Base64 with = padding: each three bytes become four characters, and a short last group emits its
// byte count plus one characters and then pads, so "a" becomes "YQ==" and an empty string stays
// empty.
std::string base64(const std::string& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group =
                group << 8 | (i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0);
        for (std::size_t k = 0; k < 4; ++k)
            out.push_back(k <= bytes.size() - i ? kAlphabet[group >> (18 - 6 * k) & 63] : '=');
    }
    return out;
}

// ASCII as UTF-16 in either order, with a byte-order mark when asked.
std::string utf16(std::string_view ascii, bool big, bool mark) {
    // Each character becomes two bytes, with the zero byte first when big: "a" gives 0, 'a'
    // big-endian and 'a', 0 little-endian.
    std::string out = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : ascii) {
        out.push_back(big ? '\0' : c);
        out.push_back(big ? c : '\0');
    }
    return out;
}

// One message covering header encoded words in Q and B form, a preamble and epilogue,
// quoted-printable soft breaks before CRLF and before a bare LF, a base64 HTML part, a nested
// multipart/alternative with a base64 UTF-16LE part, and a message/rfc822 part.
const std::string kMessage =
    "From: =?UTF-8?Q?J=C3=B6_Info?= <info@example.com>\r\n"
    "Subject: =?utf-8?b?c2FsZXNAc2hvcC5leGFtcGxl?= =?iso-8859-1?q?x=40y.zz?=\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
    "preamble\r\n--outer\r\n"
    "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
    "Write to jo=40example.com or a long line cut by a soft =\r\nbreak: sa=\nles@x.zz =3D\r\n"
    "--outer\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
    base64("<a href=\"mailto:jo%40cd.zz\">jo&#64;cd&period;zz</a>") +
    "\r\n--outer\r\nContent-Type: multipart/alternative; boundary=inner\r\n\r\n--inner\r\n"
    "Content-Type: text/plain; charset=utf-16le\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
    base64(utf16("utf16@example.org", false, false)) +
    "\r\n--inner--\r\n--outer\r\nContent-Type: message/rfc822\r\n\r\n"
    "Subject: inner\r\n\r\nnested@example.net\r\n--outer--\r\nepilogue\r\n";

void decodeSeeds(const fs::path& root) {
    const SeedFolder stages(root, "text_stages");
    // The first byte picks the stage: 0 quoted-printable, 1 base64, 2 character
    // references, 3 mailto, 4-6 UTF-16 little, big, guessed.
    stages.add("qp", withPrefix({0, 7, 1}, "ab=40c=\nd =3D=ZZ=\r\n=  \nx=4"));
    stages.add("base64", withPrefix({1, 5, 2}, base64(kPage) + "\nnot base64!\nYQ=\nYWJj\r\n"));
    stages.add(
        "references",
        withPrefix({2, 3, 3}, "a&#64;b &#x40; &commat;&period;&amp;#64; &#46 &bogus; &#;&#0"));
    stages.add("mailto",
               withPrefix({3, 4, 4}, "<a href=\"MAILTO:jo%40cd.zz%3F\">x%40y</a> mailto:%4"));
    stages.add("utf16-le", withPrefix({4, 9, 5}, utf16("jo@cd.zz", false, true)));
    // The explicit length of 10 keeps the zero bytes, at the first of which the literal alone
    // would end.
    stages.add("utf16-be-pairs",
               withPrefix({5, 3, 6}, std::string("\xD8\x3D\xDE\x00\xDC\x00\0a\xD8\x00", 10)));
    // The extra byte leaves the text an odd number of bytes long.
    stages.add("utf16-guess", withPrefix({6, 1, 7}, utf16("x@y.zz", false, false) + "\x01"));

    const SeedFolder words(root, "encoded_words");
    // Well-formed Q and B words sit beside one with no closing ?= and beside words in UTF-16
    // charsets.
    words.add("field", "Subject: =?UTF-8?Q?a=40b_c?= =?utf-8?B?QA==?=  =?x?q?bad =?utf-16le?b?" +
                           base64(utf16("z@y.zz", false, false)) + "?= =?utf-16?Q?=00=40?=");
    words.add("base64-line", base64(kPage));

    const SeedFolder mime(root, "mime_text");
    mime.add("message", withPrefix({0, 64, 1}, kMessage));
    mime.add("message-bytewise", withPrefix({0, 0, 2}, kMessage));
    // The mbox text has two From separator lines, a body line that begins "From here", and
    // kMessage as the second message's body.
    mime.add("mbox", withPrefix({1, 16, 3}, "From a@b.zz Mon\nFrom: c\n\nbody\nFrom here\n\n"
                                            "From d@e.zz Tue\nSubject: s\n\n" +
                                                kMessage));

    const SeedFolder choice(root, "decoder_choice");
    // A name's length and bytes, the largest piece, a seed, then the file.
    choice.add("eml", withPrefix({5, 'm', '.', 'e', 'm', 'l', 32, 1}, kMessage));
    choice.add("mbox", withPrefix({0, 32, 2}, "From a@b.zz Mon\nReceived: x\n\n" + kMessage));
    choice.add("html",
               withPrefix({6, 'a', '.', 'h', 't', 'm', 'l', 8, 3}, kPage + "&#64;&commat;"));
    choice.add("markup", withPrefix({1, 'p', 8, 4}, "  <!DOCTYPE html>" + kPage));
    choice.add("utf16-htm",
               withPrefix({5, 'u', '.', 'h', 't', 'm', 3, 5},
                          utf16("<a href=\"mailto:a%40b.zz\">&#64;</a>", false, true)));
    choice.add("utf16-plain", withPrefix({0, 2, 6}, utf16("plain jo@cd.zz text", true, false)));
}

// Length-prefixed name and extension list before the file bytes: named("a.PDF", "*", pdf) gives 5,
// a.PDF, 1, *, then the PDF; each length takes one byte, which the short names here fit.
std::string named(std::string_view name, std::string_view extensions, const std::string& bytes) {
    std::string out(1, static_cast<char>(name.size()));
    out.append(name);
    out.push_back(static_cast<char>(extensions.size()));
    out.append(extensions);
    return out + bytes;
}

void documentSeeds(const fs::path& root) {
    using namespace kel::test;
    const std::string chapter =
        "<?xml version=\"1.0\"?><html><body><p>Mail jo<b>hn@</b>book.example<br/>"
        "<a href=\"mailto:x%40book.example\">x</a><!-- c@comment.example --></p>"
        "<![CDATA[cdata@book.example]]></body></html>";
    const std::string epub = zipOf({{"mimetype", "application/epub+zip"},
                                    {"META-INF/container.xml", "<container/>"},
                                    {"OEBPS/ch1.xhtml", chapter}});
    const std::string docx = docxOf({"Mail jo", "hn.smith@", "docx.example", " &#64;x"});
    const std::string pdf = pdfOf({"pdf.writer@pdf.example", "page2@pdf.example"});
    // Archive builders nest three deep: a zipOf holding a zipOf holding a tarGzOf.
    const std::string nested = zipOf(
        {{"two.txt", "two@nest.example"},
         {"level3.zip", zipOf({{"three.txt", "three@nest.example"},
                               {"level4.tar.gz", tarGzOf({{"four.txt", "four@nest.example"}})}})}});
    const std::string tar = tarOf({{"a.txt", "tar@one.example"},
                                   {"b.eml", "From: a@b.example\r\nContent-Transfer-Encoding: "
                                             "quoted-printable\r\n\r\nx=40two.example\r\n"}});
    // The first byte names the file (see ArchiveTextFuzz.cpp), the second
    // the limits.
    const SeedFolder archives(root, "archive_text");
    // One input holds plain text, a UTF-16 page with a byte-order mark, a gzOf member, the PDF and
    // the nested archive.
    archives.add("zip",
                 withPrefix({0, 0xBF}, zipOf({{"notes.txt", "plain@zip.example"},
                                              {"page.html", utf16("<p>a@b.zz</p>", false, true)},
                                              {"deep.txt.gz", gzOf("deep@gz.example")},
                                              {"letter.pdf", pdf},
                                              {"nested.zip", nested}})));
    archives.add("tar", withPrefix({1, 0xBF}, tar));
    archives.add("tar-gz", withPrefix({2, 0xBF}, tarGzOf({{"a.txt", "tar@gz.example"}})));
    archives.add("gz-zeros", withPrefix({5, 0xBF}, gzOf(std::string(1024, '\0') + "z@gz.example")));
    archives.add("gz-tar", withPrefix({4, 0xBF}, gzOf(tar)));
    archives.add("bz2", withPrefix({6, 0xBF}, compressedOf(kPage, "bzip2")));
    archives.add("xz", withPrefix({7, 0xBF}, compressedOf(kPage, "xz")));
    archives.add("zst", withPrefix({9, 0xBF}, compressedOf(kPage, "zstd")));
    archives.add("lzma", withPrefix({10, 0xBF}, compressedOf(kPage, "lzma")));
    archives.add("docx", withPrefix({11, 0xBF}, docx));
    archives.add("epub", withPrefix({14, 0xBF}, epub));
    archives.add("nested-depth-1", withPrefix({0, 0x3F}, nested));
    // A 2 MiB (1 << 21 bytes) run of zero bytes comes before a small entry, with a smaller second
    // byte than the other archive seeds.
    archives.add("bomb", withPrefix({0, 0x08}, zipOf({{"zeros.txt", std::string(1 << 21, '\0')},
                                                      {"after.txt", "after@bomb.example"}})));
    // The first half of the docx bytes, an archive cut short.
    archives.add("cut-zip", withPrefix({0, 0xBF}, docx.substr(0, docx.size() / 2)));

    const SeedFolder pdfs(root, "pdf_text");
    pdfs.add("pages", pdf);
    pdfs.add(
        "reading-order",
        pdfOfContents({linesAt(72, {"Write to fre-", "quency@cpan.org or cmc@de-", "bian.org"}) +
                       " " + linesAt(340, {"right@col.example", "column"})}));
    pdfs.add("locked", lockedPdf());
    pdfs.add("count-2-31", damagedPdf({"lost@pdf.example"}, "2147483648", {}));
    pdfs.add("broken-page", damagedPdf({"kept@pdf.example", "lost@pdf.example"}, "", {1}));

    const SeedFolder markup(root, "markup_text");
    markup.add("docx",
               withPrefix({16, 1}, "<w:document><w:body><w:p><w:r><w:t>jo</w:t></w:r><w:r>"
                                   "<w:rPr><w:b/></w:rPr><w:t>hn@x.example</w:t></w:r>"
                                   "<w:hyperlink r:id=\"rId1\" w:tooltip=\"a@b.zz\"/>"
                                   "<w:r><w:br/><w:tab/></w:r></w:p></w:body></w:document>"));
    markup.add("odt", withPrefix({7, 2}, "<office:text><text:h>T</text:h><text:p>o<text:span>dt@"
                                         "</text:span>odt.example<text:s/><text:line-break/>"
                                         "<text:a xlink:href=\"mailto:l%40odt.example\">l</text:a>"
                                         "</text:p></office:text>"));
    markup.add("xlsx", withPrefix({3, 3}, "<sst><si><t>one@xlsx.example</t></si><si><r><t>thr</t>"
                                          "</r><r><t>ee@x.example</t></r></si></sst>"));
    markup.add("xhtml", withPrefix({255, 4}, chapter));

    const SeedFolder choice(root, "document_choice");
    // Each seed pairs a file name with an extension list; a.PDF differs in case from the other
    // names, and Inbox has no extension at all.
    choice.add("docx", named("letter.docx", "docx,pdf", docx));
    choice.add("pdf", named("a.PDF", "*", pdf));
    choice.add("gz", named("x.txt.gz", "txt,gz", gzOf(std::string(600, '\0') + "a@b.zz")));
    choice.add("tar-zst", named("b.tar.zst", "zst", tarGzOf({{"a.txt", "a@b.zz"}})));
    choice.add("epub", named("book.epub", "epub,html", epub));
    choice.add("plain", named("Inbox", "*", "From a@b.zz Mon\nFrom: c@d.zz\n\nbody\n"));
}

} // namespace

// Exactly one argument, the output root, is accepted, and misuse exits with 2. Every seed function
// writes only to its own target folders, so their order does not matter; create_directories throws
// on failure, and nothing here catches it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    scannerSeeds(root);
    settingsSeeds(root);
    lineSeeds(root);
    cacheSeeds(root);
    bodySeeds(root);
    decodeSeeds(root);
    documentSeeds(root);
    return 0;
}
