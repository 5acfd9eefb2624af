// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/IoStatus.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// One row of a result CSV: an address, how often it was found and the file
// it was first found in. A result without a known source has empty count
// and file fields.
struct ResultCsvRow {
    std::string_view address;
    bool hasSource = false;
    std::uint64_t count = 0;
    std::string_view firstFile;
};

// Reads the result CSV that ResultCsv writes ("address,count,first_file",
// RFC 4180, CR LF or LF line ends) in large blocks, handing over its rows in
// file order, a batch at a time; the views hold only during the call. A
// file that is not such a CSV fails with the row at fault; a set stop flag
// ends the reading early, with success.
class ResultCsvReader {
public:
    using Rows = std::function<void(const std::vector<ResultCsvRow>&)>;

    static IoStatus read(const std::string& path, const Rows& rows,
                         const std::atomic<bool>* stop = nullptr);
};

} // namespace kel
