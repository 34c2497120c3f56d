// Build-time generator: turns the services table into the declarations of the
// services interface, the client mixin's forwarders with their empty results,
// the controller's declarations and the bodies of its rows that wait for a
// subsystem or route to a component, so that none of them can disagree.
//
// Usage: trellane_services_gen <table> <output folder> <controller class> <controller header>
// Fails (exit code 1, message on stderr) when the table is inconsistent.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/GeneratedFiles.h"
#include "tools/services/ServicesCode.h"

int main (int argc, char** argv)
{
    using namespace ServicesTable;
    using namespace ServicesCode;
    using GeneratedFiles::WriteIfChanged;

    if (argc != 5)
    {
        std::cerr << "usage: trellane_services_gen <table> <output folder> <controller class> <controller header>\n";
        return 1;
    }

    std::ifstream in (argv[1], std::ios::binary);
    if (! in)
    {
        std::cerr << "services table: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    Table table;
    Reader reader;
    if (! reader.Read (text.str(), table))
    {
        for (auto& e : reader.errors)
            std::cerr << argv[1] << ": " << e << "\n";
        return 1;
    }

    const std::filesystem::path out (argv[2]);
    const bool ok = WriteIfChanged (out / "GlobalsServicesTypes.h", TypesHeader (table))
                 && WriteIfChanged (out / "GlobalsServerOperations.inc", ServerDeclarations (table))
                 && WriteIfChanged (out / "GlobalsClientOperations.inc", ClientDeclarations (table))
                 && WriteIfChanged (out / "GlobalsClientOperations.cpp", ClientBodies (table))
                 && WriteIfChanged (out / "ControllerServiceOperations.inc", ControllerDeclarations (table))
                 && WriteIfChanged (out / "ControllerServiceOperations.cpp", ControllerBodies (table, argv[3], argv[4]))
                 && WriteIfChanged (out / "GlobalsServicesRows.h", RowsHeader (table))
                 && WriteIfChanged (out / "CRecordingGlobalsServer.h", RecordingServer (table))
                 && WriteIfChanged (out / "GlobalsClientCalls.inc", ClientCalls (table));
    return ok ? 0 : 1;
}
