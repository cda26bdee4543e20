/*
 * Builds the text before the Base64 body, with SaveTime left blank so that equal records give
 * equal files.
 */
#include "tools/content-builder/DataFileWriter.h"

std::string DataFileWriter::Header() {
  return "Version = " + std::to_string(kVersion) + "; SaveTime = ";
}
