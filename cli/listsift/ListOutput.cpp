// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListOutput.h"

#include "LineOutput.h"
#include "ListsiftOptions.h"

bool ListOutput::write(const kel::EntryList& lines, std::ostream& out, std::ostream& err) const {
    LineOutput output(path, out, lineEnd.value_or(path ? "\r\n" : "\n"));
    kel::IoStatus written = output.open();
    if (written) {
        for (const std::string_view line : lines)
            output.write(line);
        written = output.finish();
    }
    if (!written)
        listsiftTool().complain(err, written.message);
    return written.ok;
}
