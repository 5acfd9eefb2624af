// Writes the seed corpus of every fuzz target into OUT/<target>/: inputs made
// by this project's own writers and by the cache tests' entry builders, so
// the fuzzers start from well-formed files and mutate inward.
#include "CacheFixtures.h"
#include "search/SettingsFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kel::test::brotlied;
using kel::test::gzipped;

const std::string kPage = "<html><body>Write to <a href=\"mailto:Info@Example.COM\">us</a> or "
                          "sales.team@shop-1.example.org, not to x@y or @nobody.\r\n"
                          "Long: first.last_name-2@sub.domain.example.co.uk</body></html>\n";

class SeedFolder {
public:
    SeedFolder(const fs::path& root, const std::string& target) : m_dir(root / target) {
        fs::create_directories(m_dir);
    }
    void add(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    const fs::path& dir() const { return m_dir; }

private:
    fs::path m_dir;
};

std::string withPrefix(std::initializer_list<unsigned char> prefix, const std::string& rest) {
    return std::string(prefix.begin(), prefix.end()) + rest;
}

void scannerSeeds(const fs::path& root) {
    const SeedFolder seeds(root, "address_scanner");
    seeds.add("page", withPrefix({7, 1}, kPage));
    seeds.add("whole", withPrefix({255, 2}, kPage));
    seeds.add("bytewise", withPrefix({1, 3}, "a@b.cd x.y@z.example -@-.-- a@@b.cd\xc3\xa9@x.fr"));
    seeds.add("long-run", withPrefix({16, 4}, std::string(300, 'a') + "@" + std::string(70, 'b') +
                                                  ".com " + std::string(70, 'c') + "@d.ef"));
}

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

void lineSeeds(const fs::path& root) {
    const std::string text = "first\r\nsecond\nthird\r\r\nlone\rcarriage\r\n\r\n\nlast without end";
    SeedFolder(root, "line_reader").add("mixed", text);
    SeedFolder(root, "line_reader").add("long-line", std::string(70000, 'x') + "\n" + text);
    SeedFolder(root, "block_line_reader").add("small-blocks", withPrefix({5}, text));
    SeedFolder(root, "block_line_reader").add("one-block", withPrefix({255}, text));
    const SeedFolder list(root, "file_list_import");
    list.add("routes", "/home/user/Documents/\r\n/home/user/list.txt\r\nrelative/path\r\n"
                       "<< INTERNET TEMP FILES >>\r\n/\r\nab\r\n/tmp/x\n");
}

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
    static constexpr char kNulHead[] = "HTTP/1.1 200 OK\0Content-Type: text/html\0"
                                       "Content-Encoding: gzip, br\0Content-Length: 42\0\0";
    head.add("nul-separated", std::string(kNulHead, sizeof kNulHead - 1));
    head.add("crlf", "HTTP/1.1 206 Partial Content\r\ncontent-length: 7\r\nSet-Cookie: a=b\r\n"
                     "Set-Cookie: c=d\r\n\r\n");
}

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

} // namespace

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
    return 0;
}
