// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ResultCsvReader.h"

#include "files/ResultCsv.h"
#include "text/InputFile.h"

#include <array>
#include <cstring>
#include <deque>
#include <limits>

namespace kel {

namespace {

// Starting buffer size of 4 MiB. It doubles when one row fills the whole buffer.
constexpr std::size_t kBlock = 4 << 20;

// Row: a row was cut. More: the text ends mid-row and more bytes are needed. Bad: the text is not
// a result CSV.
enum class Parse { Row, More, Bad };

// Cuts one row off the front of text, whose end is the file's end when
// atEnd. The fields are views into text, or, for a quoted field holding a
// doubled quote, into a string kept in unquoted.
class RowParser {
public:
    // text always starts at the buffer's front. unquoted must outlive the fields handed out, so
    // the caller clears it only after the batch is delivered.
    RowParser(std::string_view text, bool atEnd, std::deque<std::string>& unquoted)
        : m_text(text), m_atEnd(atEnd), m_unquoted(unquoted) {}

    // pos is advanced past the row only on Row. On More it may have moved partway, and the caller
    // resets it.
    Parse next(std::size_t& pos, std::array<std::string_view, 3>& fields, std::string& why) {
        const std::size_t start = pos;
        // Most rows hold no quote: three memchr calls cut them.
        const char* base = m_text.data();
        const auto* nl =
            static_cast<const char*>(std::memchr(base + pos, '\n', m_text.size() - pos));
        const std::size_t lineEnd =
            nl != nullptr ? static_cast<std::size_t>(nl - base) : m_text.size();
        // Without a newline the row may continue in the next block, unless the file has ended,
        // where the last line may lack one.
        if (nl == nullptr && !m_atEnd)
            return Parse::More;
        std::string_view line = m_text.substr(pos, lineEnd - pos);
        if (std::memchr(line.data(), '"', line.size()) == nullptr) {
            // Drops the CR of a CR LF end. Any other CR left in an unquoted line makes it Bad.
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            const std::size_t first = line.find(',');
            const std::size_t second =
                first == std::string_view::npos ? first : line.find(',', first + 1);
            if (second == std::string_view::npos || line.find(',', second + 1) != line.npos ||
                line.find('\r') != line.npos) {
                why = "not three fields";
                return Parse::Bad;
            }
            fields = {line.substr(0, first), line.substr(first + 1, second - first - 1),
                      line.substr(second + 1)};
            // Moves past the LF when there is one. At the file's end without one, pos stops at the
            // text's end.
            pos = nl != nullptr ? lineEnd + 1 : lineEnd;
            return Parse::Row;
        }
        pos = start;
        // The line holds a quote somewhere. Three fields are cut in turn: the first two must be
        // followed by a comma, the last by LF, CR LF or the file's end.
        for (std::size_t f = 0; f < 3; ++f) {
            const Parse field = cutField(pos, fields[f], why);
            if (field != Parse::Row)
                return field;
            const bool last = f == 2;
            // The text ends right after a field. At the file's end that closes the last row, but
            // not an earlier field; otherwise more bytes may continue the row.
            if (pos == m_text.size()) {
                if (!m_atEnd)
                    return Parse::More;
                if (last)
                    return Parse::Row;
                why = "not three fields";
                return Parse::Bad;
            }
            const char c = m_text[pos];
            if (!last && c == ',') {
                ++pos;
                continue;
            }
            if (last && c == '\n') {
                ++pos;
                return Parse::Row;
            }
            if (last && c == '\r') {
                // A CR ending the buffer may still be followed by LF in the next block. A CR
                // followed by anything else falls through to Bad.
                if (pos + 1 == m_text.size())
                    return m_atEnd ? (why = "a carriage return without a line feed", Parse::Bad)
                                   : Parse::More;
                if (m_text[pos + 1] == '\n') {
                    pos += 2;
                    return Parse::Row;
                }
            }
            // Any other byte after a field is rejected, such as text after a closing quote or a
            // comma after the third field.
            why = last ? "more than three fields" : "not three fields";
            return Parse::Bad;
        }
        return Parse::Bad;
    }

private:
    // An unquoted field runs to the next comma, CR or LF and may hold no quote. A quoted field
    // runs to the first quote that is not doubled.
    Parse cutField(std::size_t& pos, std::string_view& field, std::string& why) {
        if (pos == m_text.size() || m_text[pos] != '"') {
            std::size_t end = pos;
            while (end < m_text.size() && m_text[end] != ',' && m_text[end] != '\r' &&
                   m_text[end] != '\n') {
                if (m_text[end] == '"') {
                    why = "a quote inside an unquoted field";
                    return Parse::Bad;
                }
                ++end;
            }
            field = m_text.substr(pos, end - pos);
            pos = end;
            return Parse::Row;
        }
        bool doubled = false;
        std::size_t end = pos + 1;
        for (;;) {
            const std::size_t quote = m_text.find('"', end);
            // A quote as the buffer's last byte could be the first of a doubled pair, so it is
            // settled only once the file has ended.
            if (quote == std::string_view::npos || quote + 1 == m_text.size()) {
                if (!m_atEnd)
                    return Parse::More;
                if (quote == std::string_view::npos) {
                    why = "a quoted field that never ends";
                    return Parse::Bad;
                }
                // At the file's end a final quote closes the field.
                end = quote;
                break;
            }
            if (m_text[quote + 1] != '"') {
                end = quote;
                break;
            }
            doubled = true;
            // A doubled quote stands for one quote, and the search resumes after the pair.
            end = quote + 2;
        }
        field = m_text.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        // Only fields with doubled quotes are copied. For example, "a""b" is rebuilt as a"b. The
        // deque keeps earlier strings in place as it grows, so their views stay valid.
        if (doubled) {
            std::string& text = m_unquoted.emplace_back();
            for (std::size_t i = 0; i < field.size(); ++i) {
                text += field[i];
                if (field[i] == '"')
                    ++i;
            }
            field = text;
        }
        return Parse::Row;
    }

    std::string_view m_text;
    bool m_atEnd;
    std::deque<std::string>& m_unquoted;
};

bool parseCount(std::string_view text, std::uint64_t& count) {
    // Empty text is refused, as is any sign or space. More than 20 digits cannot fit, since the
    // largest uint64_t has 20.
    if (text.empty() || text.size() > 20)
        return false;
    count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // count * 10 + digit stays within range exactly when count <= (max - digit) / 10. The test
        // comes before the multiplication, so 18446744073709551616 is refused rather than wrapped.
        if (count > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return false;
        count = count * 10 + digit;
    }
    return true;
}

} // namespace

IoStatus ResultCsvReader::read(const std::string& path, const Rows& rows,
                               const std::atomic<bool>* stop) {
    InputFile file;
    if (file.open(path) != InputFile::Open::Ok)
        return file.status();
    const auto notCsv = [&](std::uint64_t row, const std::string& why) {
        return IoStatus::failure(path + ": not a result CSV (" + ResultCsv::header() + "): row " +
                                 std::to_string(row) + ", " + why);
    };
    // buf holds the unparsed tail of earlier reads followed by the new bytes, and held counts
    // both.
    std::string buf(kBlock, '\0');
    std::size_t held = 0;
    bool atEnd = false;
    bool header = true;
    std::uint64_t rowNumber = 0;
    std::vector<ResultCsvRow> batch;
    std::deque<std::string> unquoted;
    std::array<std::string_view, 3> fields;
    while (!atEnd) {
        // Checked once per block. Rows already handed over stay handed over, and the result is
        // success.
        if (stop != nullptr && stop->load())
            return {};
        // A full buffer means one row did not fit, so nothing was cut last time. Doubling it makes
        // room for the rest of that row.
        if (held == buf.size())
            buf.resize(buf.size() * 2);
        const std::ptrdiff_t got = file.read(buf.data() + held, buf.size() - held);
        if (got < 0)
            return file.status();
        // A read of zero bytes marks the end. The held bytes are parsed once more with atEnd set,
        // so a last row without a line end is still cut.
        atEnd = got == 0;
        held += static_cast<std::size_t>(got);
        const std::string_view text(buf.data(), held);
        RowParser parser(text, atEnd, unquoted);
        std::size_t pos = 0;
        batch.clear();
        while (pos < text.size()) {
            std::string why;
            const std::size_t before = pos;
            const Parse parsed = parser.next(pos, fields, why);
            if (parsed == Parse::More) {
                // A partial row waits for the next read. pos goes back to the row's start because
                // the quoted path may have moved it.
                pos = before;
                break;
            }
            // The header is row 1, and a Bad row is counted before the message is built, so the
            // message names the row at fault.
            ++rowNumber;
            if (parsed == Parse::Bad)
                return notCsv(rowNumber, why);
            if (header) {
                // Compared after unquoting, so a header with quoted names also passes.
                if (fields[0] != "address" || fields[1] != "count" || fields[2] != "first_file")
                    return notCsv(rowNumber, "no header");
                header = false;
                continue;
            }
            ResultCsvRow row{fields[0], !fields[1].empty(), 0, fields[2]};
            if (row.hasSource ? !parseCount(fields[1], row.count) : !fields[2].empty())
                return notCsv(rowNumber, "a count that is not a number");
            batch.push_back(row);
        }
        // The batch's views point into buf and unquoted, so rows must be done with them before
        // unquoted is cleared and the buffer shifted.
        if (!batch.empty())
            rows(batch);
        unquoted.clear();
        held -= pos;
        // Moves the unparsed tail to the buffer's front, where the next read appends to it.
        std::memmove(buf.data(), buf.data() + pos, held);
    }
    // An empty file never produces a row and fails here.
    if (header)
        return notCsv(1, "no header");
    return {};
}

} // namespace kel
