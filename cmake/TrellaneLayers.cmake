# The system's own libraries, lowest layer first. Each library states what it
# stands on; a lower layer never includes a higher one.

# Folders, dynamic libraries and other operating-system services.
trellane_library(trellane_platform DIRS platform)

# Process logger, services interface and the other shell services that every
# designer component reaches.
trellane_library(trellane_services DIRS app/services DEPS trellane_platform)

# Application object, main window and the central controller.
trellane_library(trellane_shell DIRS app/shell DEPS trellane_services)

add_executable(trellane app/Main.cpp)
target_link_libraries(trellane PRIVATE trellane_shell)
target_compile_options(trellane PRIVATE ${TRELLANE_WARNINGS})
add_dependencies(trellane trellane_common_data)

# The host part's dialog frame, message dialogs, list widgets and look and feel.
trellane_library(trellane_host_ui DIRS host/ui host/dialogs DEPS trellane_services)

# Designer UI toolkit: widgets, trees, lists, look and feel, helpers.
trellane_library(trellane_ui DIRS ui DEPS trellane_host_ui)
