# The one place of the tester's USB identity and of the names of the program folder's files.
# The build names the executables and writes the udev rule from these; both programs take them
# from the headers configured here (TesterIdentity.h, ProgramFiles.h).

# The tester on USB: its running firmware and its bootloader share the ids and the
# manufacturer; the product string tells them apart.
set(TARNVALE_VENDOR_ID 04D8)
set(TARNVALE_PRODUCT_ID F394)
set(TARNVALE_MANUFACTURER "Quorvex")
set(TARNVALE_TESTER_PRODUCT "Multifunction tester")
set(TARNVALE_BOOTLOADER_PRODUCT "USB HID Bootloader")

# The executables keep these names on every system, so the exchange of a new version and the
# start of the flasher work unchanged.
set(TARNVALE_EXECUTABLE_SUFFIX ".exe")
set(TARNVALE_MAIN_PROGRAM Tarnvale)
set(TARNVALE_FLASHER Korlune)
# Beside them: the downloaded new version, the previous one until it can be deleted, the
# version file, the firmware image (one file whatever the letter case of its name), the
# settings file, two images that earlier releases left behind, and the udev rule.
set(TARNVALE_NEW_MAIN_PROGRAM Tarnvale_Nuevo${TARNVALE_EXECUTABLE_SUFFIX})
set(TARNVALE_OLD_MAIN_PROGRAM Tarnvale_old${TARNVALE_EXECUTABLE_SUFFIX})
set(TARNVALE_VERSION_FILE version.ini)
set(TARNVALE_FIRMWARE_IMAGE Quorvex.hex)
set(TARNVALE_SETTINGS_FILE Tester.ini)
set(TARNVALE_LEFTOVER_IMAGES firmware.hex nallerd.hex)
set(TARNVALE_UDEV_RULE_NAME 70-quorvex-tester.rules)

# udev compares the ids in lower case.
string(TOLOWER "${TARNVALE_VENDOR_ID}" TARNVALE_VENDOR_ID_LOWER)
string(TOLOWER "${TARNVALE_PRODUCT_ID}" TARNVALE_PRODUCT_ID_LOWER)
list(GET TARNVALE_LEFTOVER_IMAGES 0 TARNVALE_LEFTOVER_IMAGE_1)
list(GET TARNVALE_LEFTOVER_IMAGES 1 TARNVALE_LEFTOVER_IMAGE_2)
