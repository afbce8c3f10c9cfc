# The Debian package (cpack -G DEB from the build folder): what `cmake --install` puts under
# /usr. Library dependencies come from dpkg-shlibdeps; the rest are what the game opens by name
# at run time, which dpkg-shlibdeps cannot see: the GL and EGL libraries (loaded by libepoxy and
# SDL), SDL itself (with the first window), the sound libraries (with the first sound), libcurl
# (with the first request) and the fonts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sledge)
set(CPACK_PACKAGE_VENDOR "The sledge developers")
set(CPACK_PACKAGE_CONTACT "The sledge developers <maintainers@users.noreply.c-seed-4e601622.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "downhill sledge racing on snowy slopes")
set(CPACK_PACKAGE_DESCRIPTION
    "Ride a sledge with an animal passenger down snowy slopes: steer, collect the gifts, jump
the ramps, dodge the obstacles and traps, pass the checkpoints and reach the finish. Four
game modes at three difficulties; keyboard, gamepad, mouse and touch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SLEDGE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libgl1, libegl1, libsdl2-2.0-0, libopenal1, libsndfile1, libcurl4, fonts-dejavu-core")
include(CPack)
