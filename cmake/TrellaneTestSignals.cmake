# The program's built-in modules: each Java class compiled against our SDK,
# put in a jar, written into a module file by its generator (tools/) and held
# in the data of the library that makes the module.

set(TRELLANE_BUILTIN_SKINS_DIR "${CMAKE_SOURCE_DIR}/resources/common/Ombrix Trellane/resources")
file(GLOB_RECURSE TRELLANE_BUILTIN_SKIN_FILES CONFIGURE_DEPENDS "${TRELLANE_BUILTIN_SKINS_DIR}/*.skin" "${TRELLANE_BUILTIN_SKINS_DIR}/*.svg")

file(STRINGS "${CMAKE_SOURCE_DIR}/java/ombrix/core/Values.java" TRELLANE_API_LINE REGEX "API_VERSION *=")
string(REGEX MATCH "[0-9]+" TRELLANE_API_LEVEL "${TRELLANE_API_LINE}")

# trellane_builtin_module(<name> <generator source> <Java folder> <library>):
# builds generated/<name>/<name>.module and the source that holds its bytes
# (<name>ModuleData.cpp) into the library.
function(trellane_builtin_module name generator javaDir library)
  string(TOLOWER "${name}" lower)
  set(dir "${CMAKE_BINARY_DIR}/generated/${lower}")
  set(classes "${dir}/classes")
  set(jar "${dir}/${name}.jar")
  set(moduleFile "${dir}/${name}.module")
  set(source "${dir}/${name}ModuleData.cpp")
  file(GLOB_RECURSE javaFiles CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${javaDir}/*.java")

  add_executable(trellane_${lower}_gen ${generator})
  target_link_libraries(trellane_${lower}_gen PRIVATE trellane_juce)
  target_include_directories(trellane_${lower}_gen PRIVATE "${CMAKE_SOURCE_DIR}/tools")
  target_compile_options(trellane_${lower}_gen PRIVATE ${TRELLANE_WARNINGS})
  set_target_properties(trellane_${lower}_gen PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

  add_custom_command(
    OUTPUT "${jar}" "${moduleFile}" "${source}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${classes}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${classes}"
    COMMAND "${TRELLANE_JAVAC}" -nowarn -encoding UTF-8 --release 17 -cp "${TRELLANE_SDK_JAR}" -d "${classes}" ${javaFiles}
    COMMAND "${TRELLANE_JAR}" --create --file "${jar}" -C "${classes}" .
    COMMAND trellane_${lower}_gen "${jar}" "${moduleFile}" "${source}" "${TRELLANE_API_LEVEL}" "${TRELLANE_BUILTIN_SKINS_DIR}"
    DEPENDS ${javaFiles} ${TRELLANE_BUILTIN_SKIN_FILES} "${TRELLANE_SDK_JAR}" trellane_${lower}_gen
    COMMENT "Building the built-in module ${name}"
    VERBATIM)
  add_custom_target(trellane_${lower}_module DEPENDS "${source}")
  set_source_files_properties("${source}" PROPERTIES GENERATED TRUE SKIP_UNITY_BUILD_INCLUSION TRUE)
  target_sources(${library} PRIVATE "${source}")
  add_dependencies(${library} trellane_${lower}_module)
endfunction()

# The test-signal module, made by the module document's library.
trellane_builtin_module(TestSignals tools/testsignals/TestSignalsModuleGen.cpp designer/module/testsignals/java trellane_designer_module)
# The perform panel, made by the rack.
trellane_builtin_module(Performer tools/performer/PerformerModuleGen.cpp runtime/rack/mapping/performer/java trellane_rack)
