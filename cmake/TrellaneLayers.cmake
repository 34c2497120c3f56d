# The system's own libraries, lowest layer first. Each library states what it
# stands on; a lower layer never includes a higher one.

# Folders, dynamic libraries and other operating-system services.
trellane_library(trellane_platform DIRS platform)

# Process logger, services interface and the other shell services that every
# designer component reaches.
trellane_library(trellane_services DIRS app/services DEPS trellane_platform)

# The designer's UI toolkit: message boxes, validation, image and file helpers,
# value-tree helpers.
trellane_library(trellane_ui DIRS ui DEPS trellane_services)

# Runtime panel controls, skins and resources shared by designer and test client.
trellane_library(trellane_controls DIRS runtime/controls DEPS trellane_services)

# Host engine parts (settings, logging switch) with the web-side stores they
# reach; the two sides call each other, so they share one library.
trellane_library(trellane_host DIRS host web DEPS trellane_controls)

# Application object, main window and the central controller.
trellane_library(trellane_shell DIRS app/shell DEPS trellane_services)

add_executable(trellane app/Main.cpp)
target_link_libraries(trellane PRIVATE trellane_shell)
target_compile_options(trellane PRIVATE ${TRELLANE_WARNINGS})
add_dependencies(trellane trellane_common_data)
