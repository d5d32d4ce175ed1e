/*
 * Passes each kind's configuration and name to the one base constructor, which stores them and
 * pins the tool library; the geometry members start at their defaults.
 */
#include "cuts/cutrepresentation.h"

#include "core/applicationservices.h"

#include <utility>

CCutRepresentationBase::CCutRepresentationBase(const CCutToolPathConfig& config, std::string name)
    : Config(config),
      Name(std::move(name))
{
    // Pins the member copied above; the parameter is const and is left alone.
    Config.PinToolLibrary(GetLibraryServices().GetToolLibrarySnapshot());
}

CCutPolygonRep::CCutPolygonRep(const CCutToolPathConfig& config, std::string name)
    : CCutRepresentationBase(config, std::move(name))
{}

CCutCircleRep::CCutCircleRep(const CCutToolPathConfig& config, std::string name)
    : CCutRepresentationBase(config, std::move(name))
{}

CCutSingularPointRep::CCutSingularPointRep(const CCutToolPathConfig& config, std::string name)
    : CCutRepresentationBase(config, std::move(name))
{}

CCutDrillHolesRep::CCutDrillHolesRep(const CCutToolPathConfig& config, std::string name)
    : CCutRepresentationBase(config, std::move(name))
{}
