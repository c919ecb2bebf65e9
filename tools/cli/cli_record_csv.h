// `record-csv`: the CSV recorder without a window. The same row formatter and file writer
// as the window's CSV page, so the files are the same byte for byte.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_options.h"
#include "cli/cli_session.h"
#include "protocol/user_frames.h"

namespace zyr::cli {

// The options of record-csv checked against the column and trigger names; an empty text
// when they are fine, else the one line that says what is wrong.
std::string checkRecordCsvOptions(const Options& options);

// The user-frame tables for record-csv, read from RX2SET.INI in the data folder as the
// window's user-frame page reads them. Needed only when a USER_DATAn column or a User_DataN
// trigger is chosen: without the file (or without any frame section in it) those values
// could never be decoded, and the recording is refused (kUsage, with the reason said).
// kOk otherwise, with `tables` filled when the file was read.
int loadUserFrameTables(const Options& options, std::optional<UserFrameConfig>& tables);

// The data folder: --data-dir, else ZYR_GS_DATA_DIR, else the documents folder's ZYR_GS,
// as the window chooses it.
std::string dataFolder(const Options& options);

int runRecordCsv(Session& session, const Options& options, const std::optional<UserFrameConfig>& tables);

}  // namespace zyr::cli
