# The built-in test-signal module: its Java class compiled against our SDK,
# put in a jar, written into a module file and held in the program's data.

set(TRELLANE_TESTSIGNALS_DIR "${CMAKE_BINARY_DIR}/generated/testsignals")
set(TRELLANE_TESTSIGNALS_CLASSES "${TRELLANE_TESTSIGNALS_DIR}/classes")
set(TRELLANE_TESTSIGNALS_JAR "${TRELLANE_TESTSIGNALS_DIR}/TestSignals.jar")
set(TRELLANE_TESTSIGNALS_MODULE "${TRELLANE_TESTSIGNALS_DIR}/TestSignals.module")
set(TRELLANE_TESTSIGNALS_SOURCE "${TRELLANE_TESTSIGNALS_DIR}/TestSignalsModuleData.cpp")
set(TRELLANE_BUILTIN_SKINS_DIR "${CMAKE_SOURCE_DIR}/resources/common/Ombrix Trellane/resources")
file(GLOB_RECURSE TRELLANE_TESTSIGNALS_SKINS CONFIGURE_DEPENDS "${TRELLANE_BUILTIN_SKINS_DIR}/*.skin" "${TRELLANE_BUILTIN_SKINS_DIR}/*.svg")
file(GLOB_RECURSE TRELLANE_TESTSIGNALS_JAVA CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/designer/module/testsignals/java/*.java")

file(STRINGS "${CMAKE_SOURCE_DIR}/java/ombrix/core/Values.java" TRELLANE_API_LINE REGEX "API_VERSION *=")
string(REGEX MATCH "[0-9]+" TRELLANE_API_LEVEL "${TRELLANE_API_LINE}")

add_executable(trellane_testsignals_gen tools/testsignals/TestSignalsModuleGen.cpp)
target_link_libraries(trellane_testsignals_gen PRIVATE trellane_juce)
target_include_directories(trellane_testsignals_gen PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_options(trellane_testsignals_gen PRIVATE ${TRELLANE_WARNINGS})
set_target_properties(trellane_testsignals_gen PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

add_custom_command(
  OUTPUT "${TRELLANE_TESTSIGNALS_JAR}" "${TRELLANE_TESTSIGNALS_MODULE}" "${TRELLANE_TESTSIGNALS_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${TRELLANE_TESTSIGNALS_CLASSES}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${TRELLANE_TESTSIGNALS_CLASSES}"
  COMMAND "${TRELLANE_JAVAC}" -nowarn -encoding UTF-8 --release 17 -cp "${TRELLANE_SDK_JAR}"
          -d "${TRELLANE_TESTSIGNALS_CLASSES}" ${TRELLANE_TESTSIGNALS_JAVA}
  COMMAND "${TRELLANE_JAR}" --create --file "${TRELLANE_TESTSIGNALS_JAR}" -C "${TRELLANE_TESTSIGNALS_CLASSES}" .
  COMMAND trellane_testsignals_gen "${TRELLANE_TESTSIGNALS_JAR}" "${TRELLANE_TESTSIGNALS_MODULE}"
          "${TRELLANE_TESTSIGNALS_SOURCE}" "${TRELLANE_API_LEVEL}" "${TRELLANE_BUILTIN_SKINS_DIR}"
  DEPENDS ${TRELLANE_TESTSIGNALS_JAVA} ${TRELLANE_TESTSIGNALS_SKINS} "${TRELLANE_SDK_JAR}" trellane_testsignals_gen
  COMMENT "Building the test-signal module"
  VERBATIM)
add_custom_target(trellane_testsignals_module DEPENDS "${TRELLANE_TESTSIGNALS_SOURCE}")
set_source_files_properties("${TRELLANE_TESTSIGNALS_SOURCE}" PROPERTIES GENERATED TRUE SKIP_UNITY_BUILD_INCLUSION TRUE)
target_sources(trellane_designer_module PRIVATE "${TRELLANE_TESTSIGNALS_SOURCE}")
add_dependencies(trellane_designer_module trellane_testsignals_module)
