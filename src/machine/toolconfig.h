// One tool of the tool library: CMillToolConfiguration with its identity (CToolGeneralInfo:
// description, comments, tool number, tool ID, availability, rate unit), its geometry
// (CMillToolGeometry) and its cutting settings per material (CMillToolConfigurationGeneric), with
// the flag that one set of settings (the material-0 configuration) serves every material.
//
// Cuts and parts refer to a tool by its tool ID, which is kept without white space at either end
// and compared exactly. The tool's rate unit is also the rate unit of every configuration, and the
// geometry's lengths are millimetres exactly when that unit is metric; SetUnits and the reader
// keep this true and never convert a value.
//
// A tool always has at least one configuration: the reader gives a tool whose file holds none the
// default configuration (and reports it). Tools are plain values: copies are independent.
#pragma once

#include "core/result.h"
#include "core/units.h"
#include "machine/toolgeometry.h"
#include "machine/toolmaterialsettings.h"

#include <string>
#include <string_view>
#include <vector>

class CXmlMarkup;

class CToolGeneralInfo
{
  public:
    static constexpr const char* DATA_TAG = "CToolGeneralInfoData";

    [[nodiscard]] bool operator==(const CToolGeneralInfo& other) const = default;

    [[nodiscard]] const std::string& GetDescription() const { return m_description; }
    [[nodiscard]] const std::string& GetComments() const { return m_comments; }
    [[nodiscard]] const std::string& GetToolNumber() const { return m_toolNumber; }
    [[nodiscard]] const std::string& GetToolID() const { return m_toolID; }
    [[nodiscard]] bool GetAvailable() const { return m_available; }
    [[nodiscard]] ERateUnit GetUnits() const { return m_units; }

    void SetDescription(std::string_view description) { m_description = description; }
    void SetComments(std::string_view comments) { m_comments = comments; }
    void SetToolNumber(std::string_view toolNumber) { m_toolNumber = toolNumber; }
    // Stored without the white space at either end.
    void SetToolID(std::string_view toolID);
    void SetAvailable(bool available) { m_available = available; }
    // The rate unit alone; a tool changes its unit through CMillToolConfiguration::SetUnits.
    void SetUnits(ERateUnit rateUnit);

    // Errors for an empty description, tool number and tool ID, in that order.
    [[nodiscard]] CResultWMessages Validate() const;

    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const;
    // Every child found is kept; a missing one keeps its value and makes the result an error
    // naming it ("Missing tag: CToolGeneralInfoData ToolID"). A number that names no rate unit
    // gives inches per minute with a warning.
    [[nodiscard]] CResultWMessages ReadXML(CXmlMarkup& markup);

  private:
    std::string m_description;
    std::string m_comments;
    std::string m_toolNumber = "1";
    std::string m_toolID;
    bool m_available = true;
    ERateUnit m_units = ERateUnit::InchesPerMinute;
};

class CMillToolConfiguration
{
  public:
    static constexpr const char* DATA_TAG = "CMillToolConfigurationData";

    // Default identity and geometry, one default configuration for material 0, all materials the
    // same.
    CMillToolConfiguration();

    [[nodiscard]] bool operator==(const CMillToolConfiguration& other) const = default;

    // The members, through which callers change them. A caller that changes the general
    // information's unit calls SetUnits instead.
    [[nodiscard]] CToolGeneralInfo& GetGeneralInfo() { return m_generalInfo; }
    [[nodiscard]] const CToolGeneralInfo& GetGeneralInfo() const { return m_generalInfo; }
    [[nodiscard]] CMillToolGeometry& GetGeometry() { return m_geometry; }
    [[nodiscard]] const CMillToolGeometry& GetGeometry() const { return m_geometry; }
    [[nodiscard]] std::vector<CMillToolConfigurationGeneric>& GetConfigurations()
    {
        return m_configurations;
    }
    [[nodiscard]] const std::vector<CMillToolConfigurationGeneric>& GetConfigurations() const
    {
        return m_configurations;
    }

    [[nodiscard]] bool GetAllSame() const { return m_allSame; }
    void SetAllSame(bool allSame) { m_allSame = allSame; }

    [[nodiscard]] ERateUnit GetUnits() const { return m_generalInfo.GetUnits(); }
    [[nodiscard]] bool IsMetric() const;
    // Stores the rate unit in the general information and every configuration and the matching
    // length unit in the geometry, converting nothing; returns the number of configurations.
    int SetUnits(ERateUnit rateUnit);

    // True when all materials are the same or a configuration for the material exists.
    [[nodiscard]] bool SupportsMaterial(int material) const;

    // With AllSame clear: the first configuration for the material (found true), else found
    // false and the one below. With AllSame set, and when nothing was found: the first
    // configuration for material 0, or the first configuration. Users of the values take the
    // material-0 configuration instead when found is false or the one returned uses the default.
    [[nodiscard]] const CMillToolConfigurationGeneric&
    GetConfigurationForMaterial(bool& found, int material) const;
    [[nodiscard]] CMillToolConfigurationGeneric& GetConfigurationForMaterial(bool& found,
                                                                             int material);

    // Appends a copy with the tool's rate unit.
    void AddConfiguration(const CMillToolConfigurationGeneric& configuration);

    // The tool as a whole: geometry, identity and every configuration that is used. Uses the
    // application's materials library (names) and machine configuration (speed changer).
    [[nodiscard]] CResultWMessages Validate() const;

    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const;
    // Reads "CMillToolConfigurationData" among the current element's children. Every part found is
    // read and kept; a missing element gives "Missing tag: CMillToolConfigurationData <child>".
    // Configurations whose material repeats an earlier one are skipped with a warning; a "Count"
    // that differs from the number of "ConfigByMaterial" elements makes the result an error; a
    // tool left without configurations gets the default one, with an error. A geometry the
    // geometry dialog would refuse (CMillToolGeometry::Validate: a diameter of 0, a cutting
    // length beyond the free length...) is kept as read, so that none of the tool's settings is
    // lost and the dialog can mend it, with a warning for each of the dialog's reasons, after the
    // tool's description ("End mill: Diameter must be larger than 0."); the tool-path job refuses
    // such a tool until it is mended. Finally the rate unit read is applied to the geometry and
    // every configuration.
    [[nodiscard]] CResultWMessages ReadXML(CXmlMarkup& markup);

  private:
    // The warnings of a geometry read that the geometry dialog would refuse.
    void NameRefusedGeometry(CResultWMessages& result) const;
    // The index of the configuration GetConfigurationForMaterial returns (-1 when there is none).
    [[nodiscard]] int FindConfiguration(bool& found, int material) const;
    void ReadConfigurations(CXmlMarkup& markup, CResultWMessages& result);

    CToolGeneralInfo m_generalInfo;
    CMillToolGeometry m_geometry;
    std::vector<CMillToolConfigurationGeneric> m_configurations;
    bool m_allSame = true;
};
