# The host's built-in input/output panel: its Java class compiled against our
# SDK, put in a jar, written into a module file and held, with the panel's
# background tile, in the host library's data.

set(TRELLANE_IOPANEL_DIR "${CMAKE_BINARY_DIR}/generated/iopanel")
set(TRELLANE_IOPANEL_CLASSES "${TRELLANE_IOPANEL_DIR}/classes")
set(TRELLANE_IOPANEL_JAR "${TRELLANE_IOPANEL_DIR}/IOPanel.jar")
set(TRELLANE_IOPANEL_MODULE "${TRELLANE_IOPANEL_DIR}/IOPanel.module")
set(TRELLANE_IOPANEL_SOURCE "${TRELLANE_IOPANEL_DIR}/IOPanelModuleData.cpp")
file(STRINGS "${CMAKE_SOURCE_DIR}/java/ombrix/core/Values.java" TRELLANE_IOPANEL_API_LINE REGEX "API_VERSION *=")
string(REGEX MATCH "[0-9]+" TRELLANE_IOPANEL_API_LEVEL "${TRELLANE_IOPANEL_API_LINE}")
file(GLOB_RECURSE TRELLANE_IOPANEL_JAVA CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/hostmain/java/*.java")

add_executable(trellane_iopanel_gen tools/iopanel/IOPanelModuleGen.cpp)
target_link_libraries(trellane_iopanel_gen PRIVATE trellane_juce)
target_include_directories(trellane_iopanel_gen PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_options(trellane_iopanel_gen PRIVATE ${TRELLANE_WARNINGS})
set_target_properties(trellane_iopanel_gen PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

add_custom_command(
  OUTPUT "${TRELLANE_IOPANEL_JAR}" "${TRELLANE_IOPANEL_MODULE}" "${TRELLANE_IOPANEL_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${TRELLANE_IOPANEL_CLASSES}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${TRELLANE_IOPANEL_CLASSES}"
  COMMAND "${TRELLANE_JAVAC}" -nowarn -encoding UTF-8 --release 17 -cp "${TRELLANE_SDK_JAR}"
          -d "${TRELLANE_IOPANEL_CLASSES}" ${TRELLANE_IOPANEL_JAVA}
  COMMAND "${TRELLANE_JAR}" --create --file "${TRELLANE_IOPANEL_JAR}" -C "${TRELLANE_IOPANEL_CLASSES}" .
  COMMAND trellane_iopanel_gen "${TRELLANE_IOPANEL_JAR}" "${TRELLANE_IOPANEL_MODULE}" "${TRELLANE_IOPANEL_SOURCE}"
          "${TRELLANE_IOPANEL_API_LEVEL}"
  DEPENDS ${TRELLANE_IOPANEL_JAVA} "${TRELLANE_SDK_JAR}" trellane_iopanel_gen
  COMMENT "Building the input/output panel module"
  VERBATIM)
add_custom_target(trellane_iopanel_module DEPENDS "${TRELLANE_IOPANEL_SOURCE}")
set_source_files_properties("${TRELLANE_IOPANEL_SOURCE}" PROPERTIES GENERATED TRUE SKIP_UNITY_BUILD_INCLUSION TRUE)
target_sources(trellane_host_main PRIVATE "${TRELLANE_IOPANEL_SOURCE}")
add_dependencies(trellane_host_main trellane_iopanel_module)
