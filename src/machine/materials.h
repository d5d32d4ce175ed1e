// The materials library: the materials a part can be made of and a tool can have its own cutting
// settings for, each known everywhere else only by its identifier (CMaterial::TYPE).
//
// Identifiers: 0 is "Default" (in a tool, the settings for any material; never the material of a
// part); 1 to 19 are the built-in materials; 100 and above are the user's materials, 20 to 99 are
// never given out. Identifiers are stable: a user material keeps its identifier for life and an
// identifier once given out is never given again, because saved parts that are not open refer to
// materials by identifier. The library remembers the next identifier to give out, also across
// deletions, and keeps it in its file.
//
// Invariants: no two entries share an identifier; after Load and AssignWithDefault the entry
// "Default" is the first; after Load the list is sorted by CompareDescriptions. Names are compared
// ordinally (UTF-8 byte order, case-sensitive).
//
// The file: the XML declaration, then "MaterialsLibrary" (attributes "Version" 1, "Count" the
// number of entries and "NextID" the next user identifier) holding one "Material" per entry in
// library order (attribute "Available" 1 or 0; children "ID" and "Name"). "Default" is always
// written as available. A library that holds nothing beyond the built-ins has no file: saving it
// deletes the file. User identifiers are never packed or renumbered, even when lower ones are
// free: a part saved with a material keeps pointing at that material.
//
// The library is a plain copyable value: the user interface edits copies, and threads that read
// it get an immutable snapshot (std::shared_ptr<const CMaterial>) that is replaced whole.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMillToolLibrary;
class CXmlMarkup;

class CMaterial
{
  public:
    using TYPE = std::int32_t;

    // The entry that stands for any material.
    static constexpr TYPE kDefault = 0;
    // The built-in materials are 1 to kLastBuiltIn.
    static constexpr TYPE kLastBuiltIn = 19;
    // The first identifier given to a user material.
    static constexpr TYPE kFirstUserMaterial = 100;
    // The largest identifier a user material may have: far beyond any real library, and far
    // enough below the largest int that counting on from it cannot overflow.
    static constexpr TYPE kLastUserMaterial = 999'999'999;

    // One material.
    struct CMaterialDescription
    {
        std::string name;  // shown to the user
        TYPE id = kDefault;
        // An unavailable material stays in the library, so that old parts and tools still
        // resolve, but is not offered for new choices.
        bool available = true;
        // The texts naming what uses the material (a tool's description, "Current Part",
        // "Machine default material"). Only the copies handed out by GetDescriptions with users
        // carry notes; the library's own list never does.
        std::vector<std::string> usageNotes;

        friend bool operator==(const CMaterialDescription&, const CMaterialDescription&) = default;
    };

    // What can refer to a material, for the usage notes: the tools with their own settings for
    // it, the part of the open document and the machine's default material. Absent users are
    // left out.
    struct CMaterialUsers
    {
        const CMillToolLibrary* tools = nullptr;
        // The open document's part material, when a document with a defined part is open.
        std::optional<TYPE> partMaterial;
        // The machine configuration's default material.
        std::optional<TYPE> machineDefaultMaterial;
    };

    // An empty library (no entries, not even "Default"); Load fills it.
    CMaterial() = default;
    CMaterial(const CMaterial&) = default;
    CMaterial(CMaterial&&) noexcept = default;
    CMaterial& operator=(const CMaterial&) = default;
    CMaterial& operator=(CMaterial&&) noexcept = default;
    virtual ~CMaterial() = default;

    // ---- file ----------------------------------------------------------------------------

    // Fills the library from the built-in materials and the file. Without a file the built-ins
    // alone stand (OK). A damaged or incomplete file is never deleted: what could be read is kept
    // (the built-ins fill in what is missing, entries without an identifier or a name and
    // duplicate identifiers are skipped), the result is an error (or a warning for skipped
    // entries) with messages for the user, and the file is kept as a ".bak" copy before anything
    // can overwrite it. The file is only read.
    CResultWMessages Load(const std::filesystem::path& file);
    // Gives the user a materials file from the installed defaults when userFolder has none yet
    // (CopyDefaultFileIfMissing), then loads userFolder/kMaterialsFileName.
    CResultWMessages LoadUserLibrary(const std::filesystem::path& userFolder,
                                     const std::filesystem::path& defaultsFolder);
    // Writes the whole library to the file atomically; the old file stays intact when writing
    // fails, and the result then is an error naming the file. A library the built-ins alone
    // describe (NeedsFile false) deletes the file instead; one that cannot be deleted is an error.
    [[nodiscard]] CResultWMessages Save(const std::filesystem::path& file) const;
    // Whether the library holds anything the built-ins do not: a user material, a material that
    // is not offered, or a user identifier once given out (which must never be given again, so
    // its mark is kept even after the material went).
    [[nodiscard]] bool NeedsFile() const;

    // ---- entries -------------------------------------------------------------------------

    // Appends a copy (without usage notes) unless an entry with the same identifier is present
    // or the identifier is not valid (IsValidID); such a description is not added. The next user
    // identifier moves past the added one.
    void Add(const CMaterialDescription& description);
    // The name of the entry with that identifier; empty when there is none.
    [[nodiscard]] std::string GetName(TYPE id) const;

    // A filtered copy of the list, in library order: with addDefault "Default" is first (a fresh
    // one when the list does not start with it), without it "Default" is left out; with
    // onlyAvailable unavailable materials are left out ("Default" never is). The second form
    // fills every entry's usage notes from users.
    void GetDescriptions(std::vector<CMaterialDescription>& out, bool addDefault,
                         bool onlyAvailable) const;
    void GetDescriptions(std::vector<CMaterialDescription>& out, bool addDefault,
                         bool onlyAvailable, const CMaterialUsers& users) const;

    // Takes other's list with a fresh "Default" put first (other's own "Default" is dropped); the
    // list is not re-sorted. The next user identifier becomes the larger of both libraries', so
    // identifiers freed in other are not given out again. Assigning a library to itself does
    // nothing.
    void AssignWithDefault(const CMaterial& other);

    // The identifier the next new user material gets: at least kFirstUserMaterial and past every
    // identifier this library has held (the Materials dialog counts on from it). Only when that
    // mark has passed kLastUserMaterial is the lowest free identifier given again.
    [[nodiscard]] TYPE GetNextUserMaterialID() const;

    // The sort order of the list: "Default" first, then by name, ordinally: -1, 0 or 1.
    [[nodiscard]] static int CompareDescriptions(const CMaterialDescription& a,
                                                 const CMaterialDescription& b);

    // Whether an identifier may name a material at all: 0, a built-in, or a user material from
    // kFirstUserMaterial to kLastUserMaterial.
    [[nodiscard]] static bool IsValidID(TYPE id);

    friend bool operator==(const CMaterial&, const CMaterial&) = default;

  private:
    [[nodiscard]] CResultWMessages ReadLibrary(CXmlMarkup& markup);
    [[nodiscard]] bool WriteLibrary(CXmlMarkup& markup) const;

    std::vector<CMaterialDescription> m_list;
    TYPE m_nextUserID = kFirstUserMaterial;
};

// The name of the materials file in the user's folder and among the installed defaults.
inline constexpr std::string_view kMaterialsFileName = "Mirvex.materials";
