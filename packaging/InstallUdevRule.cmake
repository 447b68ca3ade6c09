# Install step: puts the tester's udev rule into the system's rules folder when the installer
# may write there, and has udev read it. A staged install (DESTDIR) puts it below the stage.
# Without the rights it says how to do it by hand; the install goes on either way.
get_filename_component(rule_name "${TARNVALE_UDEV_RULE}" NAME)
set(rules_dir "/etc/udev/rules.d")
set(staged FALSE)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  set(staged TRUE)
  set(rules_dir "$ENV{DESTDIR}${rules_dir}")
  file(MAKE_DIRECTORY "${rules_dir}")
endif()

set(by_hand "as root: install -m 644 ${TARNVALE_UDEV_RULE_INSTALLED} /etc/udev/rules.d/ && udevadm control --reload-rules && udevadm trigger --subsystem-match=hidraw")
if(NOT IS_DIRECTORY "${rules_dir}")
  message(STATUS "Not installed: ${rule_name} (this system has no ${rules_dir}); with udev, ${by_hand}")
  return()
endif()
file(COPY_FILE "${TARNVALE_UDEV_RULE}" "${rules_dir}/${rule_name}" RESULT copied)
if(NOT copied STREQUAL "0")
  message(STATUS "Not installed: ${rules_dir}/${rule_name} (${copied}); ${by_hand}")
  return()
endif()
message(STATUS "Installing: ${rules_dir}/${rule_name}")
if(staged)
  return()
endif()
# udev reads new rules on reload; the trigger applies them to a tester that is plugged in.
execute_process(COMMAND udevadm control --reload-rules RESULT_VARIABLE reloaded OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND udevadm trigger --subsystem-match=hidraw --action=add RESULT_VARIABLE triggered
                OUTPUT_QUIET ERROR_QUIET)
if(NOT reloaded STREQUAL "0" OR NOT triggered STREQUAL "0")
  message(STATUS "udev did not reload its rules (is it running?): unplug and plug the tester in once it does")
endif()
