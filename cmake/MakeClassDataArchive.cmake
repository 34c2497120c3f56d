# Writes the class data archive the engine's JVM maps at its start: the
# runtime's own start-up classes (its class list) and every class of the SDK
# jar, parsed and verified once here instead of at each start.
#   cmake -DJAVA=... -DJDK_CLASS_LIST=... -DCLASSES_DIR=... -DJAR=... -DARCHIVE=... -DLIST=... -P MakeClassDataArchive.cmake
foreach(var JAVA JDK_CLASS_LIST CLASSES_DIR JAR ARCHIVE LIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeClassDataArchive: ${var} is not set")
  endif()
endforeach()

file(READ "${JDK_CLASS_LIST}" list_text)
file(GLOB_RECURSE sdk_classes RELATIVE "${CLASSES_DIR}" "${CLASSES_DIR}/*.class")
list(SORT sdk_classes)
foreach(class_file IN LISTS sdk_classes)
  string(REGEX REPLACE "\\.class$" "" class_name "${class_file}")
  string(APPEND list_text "${class_name}\n")
endforeach()
set(list_file "${LIST}")
file(WRITE "${list_file}" "${list_text}")

# A half-written archive must never stay behind under the final name.
set(partial "${ARCHIVE}.partial")
file(REMOVE "${ARCHIVE}" "${partial}")
execute_process(
  COMMAND "${JAVA}" -Xshare:dump -XX:+UseG1GC "-XX:SharedClassListFile=${list_file}"
          "-XX:SharedArchiveFile=${partial}" -cp "${JAR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT 120)
if(NOT result EQUAL 0 OR NOT EXISTS "${partial}")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "The class data archive could not be made (${result}):\n${output}")
endif()
file(RENAME "${partial}" "${ARCHIVE}")
