// What the core needs of the running application, in four concerns, each its own interface:
// - the active document: its part, unit, current layer, cut ids, cut registry and selection
//   (CActiveDocumentServices, core/activedocumentservices.h);
// - what is told to and asked of the user (CUserQuestionServices, core/userquestionservices.h);
// - the user's remembered choices and the display (CSettingsServices, core/settingsservices.h);
// - the libraries and the machine, with the curve tolerances (CLibraryServices,
//   core/libraryservices.h).
// A CApplicationServices names one implementation of each, so that whatever serves a thread
// implements only the concerns it answers itself: the application serves all four; a document
// reader serves the document it fills and hands the rest on; a worker thread answers the document,
// the settings and the libraries from its snapshot and asks the user nothing.
//
// The user interface installs its services at start-up; tests install a fixture. Worker threads
// never call the installed services: they install services of their own (CScopedThreadServices)
// that answer from snapshots taken when they start.
#pragma once

#include "core/activedocumentservices.h"
#include "core/libraryservices.h"
#include "core/settingsservices.h"
#include "core/userquestionservices.h"

// One implementation of each concern; the implementations must outlive the set's installation.
struct CApplicationServices
{
    CActiveDocumentServices& document;
    CUserQuestionServices& questions;
    CSettingsServices& settings;
    CLibraryServices& libraries;
};

// The services of the calling thread: those installed for it with CScopedThreadServices, else the
// installed ones. Installing none before the first use is a programming error, and so is reaching
// the installed services from another thread than the one that installed them: a worker that
// forgot its snapshot services would read the user's live document while it changes. Either ends
// the program with a message on the standard error, in every build.
[[nodiscard]] CApplicationServices& GetApplicationServices();
// One concern of the calling thread's services, under the same rules.
[[nodiscard]] CActiveDocumentServices& GetActiveDocumentServices();
[[nodiscard]] CUserQuestionServices& GetUserQuestionServices();
[[nodiscard]] CSettingsServices& GetSettingsServices();
[[nodiscard]] CLibraryServices& GetLibraryServices();

// Installs the services for the calling thread, which becomes their owner (the caller keeps
// ownership of the set and its implementations); null uninstalls them.
void SetApplicationServices(CApplicationServices* services);

// Installs services for the calling thread alone, for the scope: a worker thread answers the core
// from its own copies instead of the user's live document, which the user-interface thread keeps
// changing. The scope keeps its own copy of the set; the implementations must outlive it.
class CScopedThreadServices
{
  public:
    explicit CScopedThreadServices(const CApplicationServices& services);
    CScopedThreadServices(const CScopedThreadServices&) = delete;
    CScopedThreadServices& operator=(const CScopedThreadServices&) = delete;
    ~CScopedThreadServices();

  private:
    CApplicationServices m_services;
    CApplicationServices* m_previous;
};
