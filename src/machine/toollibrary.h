// CMillToolLibrary: every tool the user has defined, in library order (the order of the file; new
// tools are appended), with the lookups the rest of the program makes by tool ID and by material,
// the proposal of a new tool's ID, validation of all tools at once, and the tool library file.
//
// Tool IDs are compared exactly (case and every character count). A valid library has unique IDs;
// the library does not enforce it, validation reports duplicates.
//
// The library is a plain value. The application keeps the one the user edits; worker threads get
// an immutable snapshot (std::shared_ptr<const CMillToolLibrary>) that the user interface replaces
// as a whole when the tool library dialog is accepted, so a worker never sees a library change.
// The const lookups use nothing but the library itself.
//
// The file (kToolLibraryFileName, XML, UTF-8 with declaration): root "MirvexToolLibrary" with
// "Version" 1 and "Count", then one "MillTool" per tool holding the tool's
// "CMillToolConfigurationData". The user's file lives in the application data folder; a default
// file installed with the program is copied there on first use. Saving is atomic. A file that does
// not read cleanly is never discarded: everything that could be read is kept (missing values take
// their defaults), the result tells the user, and the file is kept as a backup copy (".bak") before
// anything can overwrite it.
#pragma once

#include "core/result.h"
#include "machine/toolconfig.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CXmlMarkup;

class CMillToolLibrary
{
  public:
    static constexpr const char* ROOT_TAG = "MirvexToolLibrary";
    static constexpr const char* TOOL_TAG = "MillTool";

    [[nodiscard]] bool operator==(const CMillToolLibrary& other) const = default;

    // Appends a copy; returns its index.
    int AddTool(const CMillToolConfiguration& tool);
    // The tools, through which the tool library dialog edits, replaces and removes entries.
    [[nodiscard]] std::vector<CMillToolConfiguration>& GetTools() { return m_tools; }
    [[nodiscard]] const std::vector<CMillToolConfiguration>& GetTools() const { return m_tools; }

    // Copies the first tool whose ID equals toolID into tool and answers true; false, with tool
    // unchanged, when none does. An empty ID is a programming error.
    bool GetToolByID(std::string_view toolID, CMillToolConfiguration& tool) const;
    // The first tool with that ID, or null; the pointer lives as long as the library is unchanged.
    [[nodiscard]] const CMillToolConfiguration* FindToolByID(std::string_view toolID) const;

    // Empties both lists, then lists, in library order, the description and the ID of every
    // available tool that supports the material. Returns the number of tools in the library.
    int GetToolsForMaterial(int material, std::vector<std::string>& descriptions,
                            std::vector<std::string>& toolIDs) const;
    // Empties the list, then lists the description of every tool with settings of its own for the
    // material (all materials not the same, a configuration for it). Returns the number of tools
    // in the library.
    int GetToolsConfiguredForMaterial(int material, std::vector<std::string>& descriptions) const;

    // The largest leading integer of the tool IDs (read as the C library's atoi reads, so "A7"
    // counts as 0) plus one; "1" for an empty library.
    [[nodiscard]] std::string GetNextToolID() const;

    // Removes the first tool with that ID; false when there is none.
    bool RemoveTool(std::string_view toolID);

    // One error per pair of tools with equal IDs (an HTML list of the two descriptions, which are
    // escaped), then the validation of every tool in library order.
    [[nodiscard]] CResultWMessages Validate() const;

    // --- The file ---

    // Replaces the library with the file's tools. No file at all is no fault: the library is
    // empty and the result OK (the user has no tools yet). A file that cannot be read or parsed,
    // or that reads with errors or corrections, gives a result that tells the user, keeps every
    // tool that was found, and keeps the file as a backup copy before anything can overwrite it.
    CResultWMessages Load(const std::filesystem::path& file);
    // Writes the library to the file atomically; a failure is an error naming the file and leaves
    // the file as it was.
    [[nodiscard]] CResultWMessages Save(const std::filesystem::path& file) const;
    // Gives the user a tool file from the installed defaults when userFolder has none yet, then
    // loads userFolder/kToolLibraryFileName.
    CResultWMessages LoadUserLibrary(const std::filesystem::path& userFolder,
                                     const std::filesystem::path& defaultsFolder);

    // The library as the text of its file.
    [[nodiscard]] std::string WriteDocument(CResultWMessages& result) const;
    // Replaces the library with the tools of a parsed file document (see Load).
    CResultWMessages ReadDocument(CXmlMarkup& markup);

  private:
    std::vector<CMillToolConfiguration> m_tools;
};

// The name of the tool file in the user's folder and among the installed defaults.
inline constexpr std::string_view kToolLibraryFileName = "Mirvex.tools";
