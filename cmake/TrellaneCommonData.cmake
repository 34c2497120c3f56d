# Lays out the product data root beside the executables:
#   common/Ombrix/QRE22/64          -> the JDK (Java runtime of the embedded JVM)
#   common/Ombrix Trellane/...      -> translation file and resource folders
set(_common_src "${CMAKE_SOURCE_DIR}/resources/common")
add_custom_target(trellane_common_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${TRELLANE_COMMON_DIR}/Ombrix/QRE22"
  COMMAND ${CMAKE_COMMAND} -E create_symlink "${TRELLANE_JDK_HOME}" "${TRELLANE_COMMON_DIR}/Ombrix/QRE22/64"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${_common_src}" "${TRELLANE_COMMON_DIR}"
  COMMENT "Laying out the product data root"
  VERBATIM)

# The SDK jar and the native method library belong to the data root.
add_dependencies(trellane_common_data trellane_sdk_jar OmbrixCommon)
