#pragma once

#include <string>

/// What a resumable download fetches and where it goes; filled field by field by the caller.
struct DownloadInfo {
  /// URL of a server checksum; fetched only when isVerifyMD5 is set.
  std::string getUrlMD5;
  /// URL of the file.
  std::string getUrlPath;
  /// Not used.
  std::string fileName;
  /// Extension of the final file, with its dot (".zip", ".mp4", ".jpg").
  std::string suffix;
  /// Folder that receives the file; created when missing.
  std::string savePath;
  /// Folder into which the saved archive is extracted.
  std::string targetZip;
  /// Extract the saved file (DecompressZIP) into targetZip.
  bool isDecompressions = false;
  /// Fetch the server checksum on a worker thread.
  bool isVerifyMD5 = false;
};
