// The cut attribute commands: rename (UNDO::CRenameCutCommand), layer
// (UNDO::CChangeCutLayerCommand), colour (UNDO::CChangeCutColorCommand), which share
// UNDO::CChangeAttributesCommand, and the filled flag (UNDO::CChangeCutFilledCommand).
//
// Contract: the old values are taken when the command is made; Execute always applies the new
// value and Unexecute the old ones, so a redo gives what the first run gave. A rename to the name
// the cut has, and a filled change of a single cut that would not change it, fail and are not
// recorded; layer and colour are not compared (choosing the same value again is a step). Runs
// fail, changing nothing, when a cut has left the document. Hints: 3 for the attributes, 2 for
// the filled flag. What a run allocates (a name) is made before the cut takes it, so memory
// running out changes nothing.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"

#include <string>
#include <vector>

namespace UNDO {

class CChangeAttributesCommand : public CCommand
{
  public:
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  protected:
    enum class EAttribute
    {
        Name,
        Layer,
        Color,
    };

    // Records the cuts (not empty, all in the document) and their old values; the description
    // is stringId followed by the name text (the cut's name, or "Cuts" for several) when
    // alwaysNamed or when the name text is not empty.
    CChangeAttributesCommand(CCommandTarget& document, CCutArray cuts, EAttribute attribute,
                             unsigned stringId, bool alwaysNamed);

    std::string m_newName;
    int m_newValue = 0;  // the layer index or the colour

  private:
    struct CData
    {
        int Layer;
        int Color;
    };

    [[nodiscard]] bool CutsInDocument() const;

    CCommandTarget& m_document;
    CCutArray m_cuts;
    EAttribute m_attribute;
    std::string m_nameText;
    std::vector<CData> m_oldValues;
};

// A colour reference (0x00BBGGRR) or -1 for no colour of the cut's own.
class CChangeCutColorCommand final : public CChangeAttributesCommand
{
  public:
    CChangeCutColorCommand(CCommandTarget& document, const CCutArray& cuts, int color);
};

// A layer below 1 puts the cuts on layer 1.
class CChangeCutLayerCommand final : public CChangeAttributesCommand
{
  public:
    CChangeCutLayerCommand(CCommandTarget& document, const CCutArray& cuts, int layer);
};

// An empty name gives the cut its kind's default name.
class CRenameCutCommand final : public CChangeAttributesCommand
{
  public:
    CRenameCutCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                      std::string name);
};

// Fills or empties a cut; for a group, every member that can be filled, each getting its own
// earlier flag back on undo.
class CChangeCutFilledCommand final : public CCommand
{
  public:
    CChangeCutFilledCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                            bool filled);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    struct CCutInfo
    {
        bool Filled;
        CSharedPointerWContainer Cut;
    };

    void Tell(bool silent);

    CCommandTarget& m_document;
    std::vector<CCutInfo> m_infos;
    // The cut the hint names, made with the command: a run takes no memory once it has begun to
    // change the cuts.
    CCutArray m_changed;
    bool m_filled;
};

}  // namespace UNDO
