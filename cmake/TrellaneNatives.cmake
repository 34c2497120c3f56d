# The SDK natives: one table (runtime/engine/OmbrixNatives.def) from which a
# build-time generator writes the callback interface, the program's operation
# bodies, the native library's exports and the Java native declarations.
# Also builds the native library and the SDK jar into the product data root.

set(TRELLANE_JNI_INCLUDES "${TRELLANE_JDK_HOME}/include" "${TRELLANE_JDK_HOME}/include/linux")
set(TRELLANE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated/engine")
set(TRELLANE_JAVA_GEN_DIR "${CMAKE_BINARY_DIR}/generated/java")
set(TRELLANE_NATIVES_TABLE "${CMAKE_SOURCE_DIR}/runtime/engine/OmbrixNatives.def")

add_executable(trellane_natives_gen tools/natives/NativesGenerator.cpp)
target_include_directories(trellane_natives_gen PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_options(trellane_natives_gen PRIVATE ${TRELLANE_WARNINGS})
set_target_properties(trellane_natives_gen PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

file(GLOB_RECURSE TRELLANE_JAVA_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/java/*.java")
set(TRELLANE_JAVA_GENERATED)
foreach(src IN LISTS TRELLANE_JAVA_SOURCES)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/java" "${src}")
  list(APPEND TRELLANE_JAVA_GENERATED "${TRELLANE_JAVA_GEN_DIR}/${rel}")
endforeach()

set(TRELLANE_NATIVES_OUTPUTS
  "${TRELLANE_GENERATED_DIR}/OmbrixCommonInterface.h"
  "${TRELLANE_GENERATED_DIR}/OmbrixNativeBodies.h"
  "${TRELLANE_GENERATED_DIR}/OmbrixCommonOperations.cpp"
  "${TRELLANE_GENERATED_DIR}/OmbrixCommonExports.cpp")

add_custom_command(
  OUTPUT ${TRELLANE_NATIVES_OUTPUTS} ${TRELLANE_JAVA_GENERATED}
  COMMAND trellane_natives_gen "${CMAKE_SOURCE_DIR}/java" "${TRELLANE_JAVA_GEN_DIR}" "${TRELLANE_GENERATED_DIR}"
  # The generator leaves unchanged files alone; touch them so the rule is satisfied.
  COMMAND ${CMAKE_COMMAND} -E touch_nocreate ${TRELLANE_NATIVES_OUTPUTS} ${TRELLANE_JAVA_GENERATED}
  DEPENDS trellane_natives_gen "${TRELLANE_NATIVES_TABLE}" ${TRELLANE_JAVA_SOURCES}
  COMMENT "Generating the SDK natives from the natives table"
  VERBATIM)
add_custom_target(trellane_natives_generated DEPENDS ${TRELLANE_NATIVES_OUTPUTS})

# The engine layer gets the generated headers and the JNI headers; the
# generated operations go to the callbacks library above the native bodies.
target_include_directories(trellane_engine PUBLIC "${TRELLANE_GENERATED_DIR}" ${TRELLANE_JNI_INCLUDES})
add_dependencies(trellane_engine trellane_natives_generated)

# The native method library (libOmbrixCommon.so), beside the SDK jar.
function(trellane_native_library name outdir)
  add_library(${name} SHARED
    "${CMAKE_SOURCE_DIR}/native/OmbrixCommonLibrary.cpp"
    "${TRELLANE_GENERATED_DIR}/OmbrixCommonExports.cpp")
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}" "${TRELLANE_GENERATED_DIR}" ${TRELLANE_JNI_INCLUDES})
  target_compile_options(${name} PRIVATE ${TRELLANE_WARNINGS})
  if(TRELLANE_ASAN)
    # The library's classes are hidden, so their type information is its
    # own; the vptr check would take every call across the callback
    # interface for a call on a foreign type.
    target_compile_options(${name} PRIVATE -fno-sanitize=vptr)
  endif()
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY "${outdir}")
  add_dependencies(${name} trellane_natives_generated)
endfunction()
trellane_native_library(OmbrixCommon "${TRELLANE_COMMON_DIR}/Ombrix")


# The SDK jar.
set(TRELLANE_SDK_CLASSES "${CMAKE_BINARY_DIR}/generated/java-classes")
set(TRELLANE_SDK_JAR "${TRELLANE_COMMON_DIR}/Ombrix/ombrix.jar")
add_custom_command(
  OUTPUT "${TRELLANE_SDK_JAR}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${TRELLANE_SDK_CLASSES}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${TRELLANE_SDK_CLASSES}" "${TRELLANE_COMMON_DIR}/Ombrix"
  COMMAND "${TRELLANE_JAVAC}" -nowarn -encoding UTF-8 --release 17 -d "${TRELLANE_SDK_CLASSES}" ${TRELLANE_JAVA_GENERATED}
  COMMAND "${TRELLANE_JAR}" --create --file "${TRELLANE_SDK_JAR}" -C "${TRELLANE_SDK_CLASSES}" .
  DEPENDS ${TRELLANE_JAVA_GENERATED}
  COMMENT "Building ombrix.jar"
  VERBATIM)

# The class data archive beside the jar, made again whenever the jar or the
# runtime changes: the JVM takes an archive only for the exact jar and JVM it
# was made with.
set(TRELLANE_SDK_ARCHIVE "${TRELLANE_COMMON_DIR}/Ombrix/ombrix.jsa")
add_custom_command(
  OUTPUT "${TRELLANE_SDK_ARCHIVE}"
  COMMAND ${CMAKE_COMMAND} "-DJAVA=${TRELLANE_JDK_HOME}/bin/java" "-DJDK_CLASS_LIST=${TRELLANE_JDK_HOME}/lib/classlist"
          "-DCLASSES_DIR=${TRELLANE_SDK_CLASSES}" "-DJAR=${TRELLANE_SDK_JAR}" "-DARCHIVE=${TRELLANE_SDK_ARCHIVE}"
          "-DLIST=${CMAKE_BINARY_DIR}/generated/ombrix-archive.classlist"
          -P "${CMAKE_SOURCE_DIR}/cmake/MakeClassDataArchive.cmake"
  DEPENDS "${TRELLANE_SDK_JAR}" "${CMAKE_SOURCE_DIR}/cmake/MakeClassDataArchive.cmake"
          "${TRELLANE_JDK_HOME}/lib/server/libjvm.so" "${TRELLANE_JDK_HOME}/lib/classlist"
  COMMENT "Making the SDK's class data archive"
  VERBATIM)
add_custom_target(trellane_sdk_jar DEPENDS "${TRELLANE_SDK_JAR}" "${TRELLANE_SDK_ARCHIVE}")
