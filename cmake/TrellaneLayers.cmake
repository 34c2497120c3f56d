# The system's own libraries, lowest layer first. Each library states what it
# stands on; a lower layer never includes a higher one.

# Folders, dynamic libraries and other operating-system services.
trellane_library(trellane_platform DIRS platform)

# Process logger, services interface and the other shell services that every
# designer component reaches.
trellane_library(trellane_services DIRS app/services DEPS trellane_platform)

# The embedded Java engine: JNI access layer, class loaders and the one
# natives table from which the callback interface is generated.
trellane_library(trellane_engine DIRS runtime/engine DEPS trellane_services)
include(cmake/TrellaneNatives.cmake)

# Host engine parts shared by the runtime controls: the cross-thread update
# queue, the SVG drawable cache and the GIF frame loader.
trellane_library(trellane_host_engine DIRS host/engine DEPS trellane_services)

# Runtime panel controls, skins and the shared resource store.
trellane_library(trellane_controls DIRS runtime/controls DEPS trellane_host_engine trellane_engine trellane_services)
# The engine's generated callback operations call the control bodies of the
# natives table, so whatever links the engine links the controls as well.
target_link_libraries(trellane_engine INTERFACE trellane_controls)

set(TRELLANE_WEB_PRODUCTION_URL "https://api.ombrix.com/" CACHE STRING "Base address of the web service")
set(TRELLANE_WEB_STAGING_URL "https://staging-api.ombrix.com/" CACHE STRING "Base address of the web service's test server")
trellane_library(trellane_web DIRS web DEPS trellane_controls)
target_compile_definitions(trellane_web PRIVATE
  TRELLANE_WEB_PRODUCTION_URL="${TRELLANE_WEB_PRODUCTION_URL}"
  TRELLANE_WEB_STAGING_URL="${TRELLANE_WEB_STAGING_URL}")

set(TRELLANE_SETTINGS_CIPHER_KEY "OnTrelvaPondix" CACHE STRING "Key of the stored account credentials in the settings file")
trellane_library(trellane_shell DIRS app/shell DEPS trellane_web trellane_controls trellane_services)
target_compile_definitions(trellane_shell PRIVATE
  TRELLANE_SETTINGS_CIPHER_KEY="${TRELLANE_SETTINGS_CIPHER_KEY}")

add_executable(trellane app/Main.cpp)
target_link_libraries(trellane PRIVATE trellane_shell)
target_compile_options(trellane PRIVATE ${TRELLANE_WARNINGS})
add_dependencies(trellane trellane_common_data)
