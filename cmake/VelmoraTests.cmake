# How Velmora's tests are added.
#
#   velmora_gui_test(NAME name [COMMAND program args...] [TIMEOUT seconds]
#                    [ENVIRONMENT VAR=value...] [RESOURCE_LOCK lock...])
#
# A test of windows or anything else that may touch the user's files: it runs
# offscreen with a fresh temporary HOME, XDG_DATA_HOME, XDG_STATE_HOME,
# XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR and a working folder of
# its own, all removed afterwards (tests/support/run-in-scratch-home).
# COMMAND defaults to the target of the same name.
set(VELMORA_SCRATCH_HOME_RUNNER ${CMAKE_CURRENT_LIST_DIR}/../tests/support/run-in-scratch-home)

function(velmora_gui_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT" "COMMAND;ENVIRONMENT;RESOURCE_LOCK")
  if(NOT arg_NAME)
    message(FATAL_ERROR "velmora_gui_test: NAME is required")
  endif()
  if(NOT arg_COMMAND)
    set(arg_COMMAND $<TARGET_FILE:${arg_NAME}>)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  add_test(NAME ${arg_NAME} COMMAND bash ${VELMORA_SCRATCH_HOME_RUNNER} ${arg_COMMAND})
  set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  if(arg_ENVIRONMENT)
    set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_RESOURCE_LOCK)
    set_tests_properties(${arg_NAME} PROPERTIES RESOURCE_LOCK "${arg_RESOURCE_LOCK}")
  endif()
endfunction()

# Tests that run a timer on a pseudo-terminal: they take turns, so that the
# timings they wait for are not spoilt by each other.
set(VELMORA_PTY_LOCK velmora_pty)
