#include "sift/ListComparison.h"

#include "text/TextFile.h"

#include <optional>

namespace kel {

namespace {
// How many lines ahead B's table is prefetched.
constexpr std::size_t kPrefetchAhead = 16;
} // namespace

ListComparison::ListComparison()
    : m_newLines(std::make_shared<EntryList>()), m_foundLines(std::make_shared<EntryList>()) {}

ListComparison::~ListComparison() = default;

bool ListComparison::filesGiven(const std::string& pathA, const std::string& pathB) {
    return !pathA.empty() && !pathB.empty() && fileExists(pathA) && fileExists(pathB);
}

ListComparison::Start ListComparison::start(const std::string& pathA, const std::string& pathB) {
    stop();
    m_status = IoStatus::success();
    if (!filesGiven(pathA, pathB))
        return Start::MissingFile;
    m_newLines = std::make_shared<EntryList>();
    m_foundLines = std::make_shared<EntryList>();

    std::optional<std::string> contentB = readAll(pathB, &m_status);
    if (!contentB)
        return Start::Unreadable;
    auto readerA = std::make_unique<BlockLineReader>();
    // A file that vanished since the test above reads as empty. The first
    // block is read now, so that an A that cannot be read at all is refused
    // like a B that cannot.
    const bool opened = readerA->open(pathA) != InputFile::Open::Unreadable;
    const std::vector<std::string_view>* firstBlock = opened ? &readerA->next() : nullptr;
    if (!opened || readerA->failed()) {
        m_status = readerA->status();
        return Start::Unreadable;
    }
    m_linesB = std::make_unique<LineSet>(std::move(*contentB));
    m_readerA = std::move(readerA);
    m_block = firstBlock;
    m_next = 0;
    m_status = IoStatus::success();
    return Start::Started;
}

bool ListComparison::sortNextLine() {
    if (m_readerA == nullptr)
        return false;
    if (m_next == m_block->size()) {
        m_block = &m_readerA->next();
        m_next = 0;
        if (m_block->empty()) {
            m_status = m_readerA->failed() ? m_readerA->status() : IoStatus::success();
            stop();
            return false;
        }
    }
    const std::vector<std::string_view>& lines = *m_block;
    if (m_next + kPrefetchAhead < lines.size())
        m_linesB->prefetch(lines[m_next + kPrefetchAhead]);
    const std::string_view line = lines[m_next++];
    if (m_linesB->contains(line))
        m_foundLines->append(line);
    else
        m_newLines->append(line);
    return true;
}

void ListComparison::stop() {
    m_block = nullptr;
    m_readerA.reset();
    m_linesB.reset();
}

} // namespace kel
