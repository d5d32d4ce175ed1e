// CBaseFilter: the import filter framework. Every imported file goes through
// CBaseFilter::ImportFile, which reads the file's first MAGIC_BYTES bytes (all of a shorter file,
// the rest zero) and offers the file to the filters in a fixed order (design files, Illustrator,
// EPS, JPEG, PNG, GIF: the file dialog's order) until one claims it. A new filter is one row of
// the table in basefilter.cpp. A filter decides from those bytes alone whether the file is its
// format; the filter that claims it reads it (reopening it by its path) and puts the cuts it
// builds into the caller's array.
//
// Contract:
// - Files are outside input: a filter never trusts a byte of them. Whatever a file holds, a
//   filter answers with a code and messages, never a crash, a hang or unbounded memory.
// - Every refusal says why: a file no filter claims comes back NotMine with one error saying it
//   is not a drawing the program reads; a filter that claims a file it cannot read says why.
// - Imported cuts come back in the target part's length unit (CImportContext::GetTargetUnits),
//   not yet placed in any document: the caller assigns layers, ids and places them.
// - Filters keep no state between calls; a filter object serves one call.
#pragma once

#include "core/result.h"
#include "cuts/cutcontainer.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CImportContext;

// The answer of a filter and of the dispatcher; the numbers are what the import command tests.
enum class EImportCode : int
{
    Handled = 0,     // the file was read; the cuts (possibly none) are in the array
    NotMine = 1,     // not this filter's format (for ImportFile: nobody's)
    Unreadable = 2,  // this filter's format, but it cannot be read; the array stays empty
    CannotOpen = 3,  // (ImportFile only) the file cannot be opened
    Cancelled = 4,   // the user cancelled the import when asked for its options; nothing to say
};

class CBaseFilter
{
  public:
    // How many bytes from the start of a file the filters recognise their format by.
    static constexpr std::size_t MAGIC_BYTES = 200;
    using CMagicBytes = std::array<std::uint8_t, MAGIC_BYTES>;

    CBaseFilter() = default;
    CBaseFilter(const CBaseFilter&) = delete;
    CBaseFilter& operator=(const CBaseFilter&) = delete;
    virtual ~CBaseFilter() = default;

    // The format's entry for the file dialog: description, "|", patterns.
    [[nodiscard]] virtual std::string GetFilterString() const = 0;
    // Reads the file when it is this filter's (see EImportCode). cuts is empty on entry;
    // messages receive the errors and warnings.
    virtual EImportCode Import(const std::filesystem::path& path, const CMagicBytes& magic,
                               CCutArray& cuts, CResultWMessages& messages,
                               CImportContext& context) = 0;

    // The dispatcher. Messages a filter added before refusing the file never reach the caller:
    // a refusal resets messages to OK with both lists empty, and when every filter refused the
    // file, one error says it is not a drawing this program reads. CannotOpen leaves messages
    // untouched.
    static EImportCode ImportFile(const std::filesystem::path& path, CCutArray& cuts,
                                  CResultWMessages& messages, CImportContext& context);
    // Appends the six filter strings in the file dialog's order: design, Illustrator, EPS,
    // JPEG, PNG, GIF.
    static void GetFilterStrings(std::vector<std::string>& strings);
};
