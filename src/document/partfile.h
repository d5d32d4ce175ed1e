// The part document (".MirvexPart") and exported design (".MirvexDesign") files: their element
// names, the file version rule and the loading of a file's text. The document's readers and
// writers (CMirvexDoc::LoadFromXml, SaveToXml, ExportCuts) use them. The wrappers the part and
// the cuts write themselves are named where they are written (CBasePart::NEW_PART_TAG,
// CBaseCut::NEW_CUT_TAG), their attributes in the XML layer (XML_NAME).
//
// A part document is UTF-8 XML without a byte-order mark:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <MirvexPartAndCutsData Version="a.b.c.d">
//     <LayersData Count="n"> one Layer element per layer </LayersData>
//     <NewPart Class="CRectangularPart"> ... </NewPart>        (or "CRoundPart")
//     <NewCut Class="..."> ... </NewCut>                       one per top-level cut, in order
//   </MirvexPartAndCutsData>
// An exported design has the root MirvexExportedCutData and only NewCut elements. Groups and
// combinations hold their members inside their own NewCut.
//
// Versions: "a.b.c.d" stands for a<<48 | b<<32 | c<<16 | d; missing numbers count as 0, each
// number is taken in 0..65535 (a larger one as 65535, so a file that claims an absurd version is
// refused as newer rather than wrapped round). A file newer than the program is refused.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class CXmlMarkup;

namespace PART_FILE {

inline constexpr const char* PART_ROOT = "MirvexPartAndCutsData";
inline constexpr const char* DESIGN_ROOT = "MirvexExportedCutData";
inline constexpr const char* LAYERS = "LayersData";
inline constexpr const char* COUNT = "Count";
inline constexpr const char* PART_EXTENSION = ".MirvexPart";
inline constexpr const char* DESIGN_EXTENSION = ".MirvexDesign";

// The one size limit of both files, kept by their readers and writers alike: a larger file is
// refused before it is read, and a save that would write one is refused before anything is
// written, so the program never makes a file it will not open. No part anyone draws comes near
// it, and it bounds the memory a hostile file can claim.
inline constexpr std::uintmax_t MAX_FILE_BYTES = 256U * 1024U * 1024U;

// The title under which the problems of a save of either file are shown ("File Save Problems").
inline constexpr unsigned SAVE_PROBLEMS_TITLE = 1192;

// The program's file version text, "a.b.c.d".
[[nodiscard]] const std::string& ProgramFileVersion();
// The packed number of a version text.
[[nodiscard]] std::uint64_t PackFileVersion(std::string_view text);

// What a reader of either file first learns of it: how large it is, and whether it may be read
// at all. The one place where reading keeps MAX_FILE_BYTES: every reader measures the file so
// before it reads a byte, and one that cannot be measured or is larger is not read.
struct CFileMeasure
{
    std::uintmax_t bytes = 0;
    // Empty when the file may be read; otherwise why not, as the user reads it: the file with
    // the system's reason it cannot be measured, or TooLargeMessage.
    std::string refusal;
    // The refusal is the size: the file is not damaged, and the user is told that first.
    bool tooLarge = false;
};
[[nodiscard]] CFileMeasure MeasureFile(const std::filesystem::path& path);

// Reads the file at path into markup. Refused with an error result naming the problem: a file
// that cannot be read, one larger than MAX_FILE_BYTES (MeasureFile), text that is not UTF-8 (a
// UTF-8 byte-order mark is skipped), text that is not XML with one root element.
[[nodiscard]] CResultWMessages LoadFile(const std::filesystem::path& path, CXmlMarkup& markup);

// Writes text as the file at path, atomically (core/atomicfile.h: the old file stays until the new
// one is complete). A text longer than limit is refused first, by an error naming the file, its
// size and the limit, and nothing is written or staged: the old file stays as it was. Every
// writer of both files saves through here with the limit its readers keep; a smaller limit serves
// tests.
[[nodiscard]] CResultWMessages SaveFile(const std::filesystem::path& path, std::string_view text,
                                        std::uintmax_t limit = MAX_FILE_BYTES);

// What a reader says of a file of `bytes` past MAX_FILE_BYTES: "The file is too large to be a
// part file:", the path, and both sizes in megabytes as the user reads counts (rounded up, so a
// file past the limit never reads as the limit).
[[nodiscard]] std::string TooLargeMessage(const std::filesystem::path& path, std::uintmax_t bytes);

// The texts of the problems the readers of both files name: a message (a string of the table)
// followed by a detail taken from the file, shown at most 80 characters long, since a hostile file
// must not turn a message into megabytes of text.
[[nodiscard]] std::string MessageWithDetail(unsigned id, const std::string& detail);
// "This kind of cut is unknown:" and the class (an empty class reads as unknown too).
[[nodiscard]] std::string UnknownCutMessage(const std::string& cutClass);
// "This element could not be read:" and "NewCut", the cut's number in the file (from 1) and its
// class.
[[nodiscard]] std::string UnreadableCutMessage(int number, const std::string& cutClass);

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
[[nodiscard]] bool IsValidUtf8(std::string_view text);

}  // namespace PART_FILE
