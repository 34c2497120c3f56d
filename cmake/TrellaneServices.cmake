# The services interface: one table (services/GlobalsServices.def) from
# which a build-time generator writes the interface's declarations, the client
# mixin's forwarders, the controller's declarations and the bodies of its
# rows that wait for a subsystem or route to a component.

set(TRELLANE_SERVICES_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated/services")
set(TRELLANE_SERVICES_TABLE "${CMAKE_SOURCE_DIR}/services/GlobalsServices.def")

add_executable(trellane_services_gen tools/services/ServicesGenerator.cpp)
target_include_directories(trellane_services_gen PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_options(trellane_services_gen PRIVATE ${TRELLANE_WARNINGS})
set_target_properties(trellane_services_gen PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

set(TRELLANE_SERVICES_OUTPUTS
  "${TRELLANE_SERVICES_GENERATED_DIR}/GlobalsServicesTypes.h"
  "${TRELLANE_SERVICES_GENERATED_DIR}/GlobalsServerOperations.inc"
  "${TRELLANE_SERVICES_GENERATED_DIR}/GlobalsClientOperations.inc"
  "${TRELLANE_SERVICES_GENERATED_DIR}/GlobalsClientOperations.cpp"
  "${TRELLANE_SERVICES_GENERATED_DIR}/ControllerServiceOperations.inc"
  "${TRELLANE_SERVICES_GENERATED_DIR}/ControllerServiceOperations.cpp"
  "${TRELLANE_SERVICES_GENERATED_DIR}/GlobalsServicesRows.h"
  "${TRELLANE_SERVICES_GENERATED_DIR}/CRecordingGlobalsServer.h"
  "${TRELLANE_SERVICES_GENERATED_DIR}/GlobalsClientCalls.inc")

# The generator rewrites only the files whose text changes, and the stamp
# stands for the run, so a table edit recompiles only what it changed.
set(TRELLANE_SERVICES_STAMP "${TRELLANE_SERVICES_GENERATED_DIR}/generated.stamp")
add_custom_command(
  OUTPUT "${TRELLANE_SERVICES_STAMP}"
  BYPRODUCTS ${TRELLANE_SERVICES_OUTPUTS}
  COMMAND trellane_services_gen "${TRELLANE_SERVICES_TABLE}" "${TRELLANE_SERVICES_GENERATED_DIR}"
          CMainInterface "app/shell/CMainInterface.h"
  COMMAND ${CMAKE_COMMAND} -E touch "${TRELLANE_SERVICES_STAMP}"
  DEPENDS trellane_services_gen "${TRELLANE_SERVICES_TABLE}"
  COMMENT "Generating the services interface from the services table"
  VERBATIM)
add_custom_target(trellane_services_generated DEPENDS "${TRELLANE_SERVICES_STAMP}")

# Whatever includes the interface finds the generated declarations; the
# client's bodies belong to the services library and the controller's
# generated bodies to the shell.
target_include_directories(trellane_services PUBLIC "${TRELLANE_SERVICES_GENERATED_DIR}")
target_sources(trellane_services PRIVATE "${TRELLANE_SERVICES_GENERATED_DIR}/GlobalsClientOperations.cpp")
add_dependencies(trellane_services trellane_services_generated)
target_sources(trellane_shell PRIVATE "${TRELLANE_SERVICES_GENERATED_DIR}/ControllerServiceOperations.cpp")
