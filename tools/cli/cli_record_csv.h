// `record-csv`: the CSV recorder without a window. The same row formatter and file writer
// as the window's CSV page, so the files are the same byte for byte.
#pragma once

#include <string>

#include "cli/cli_options.h"
#include "cli/cli_session.h"

namespace zyr::cli {

// The options of record-csv checked against the column and trigger names; an empty text
// when they are fine, else the one line that says what is wrong.
std::string checkRecordCsvOptions(const Options& options);

int runRecordCsv(Session& session, const Options& options);

}  // namespace zyr::cli
