# The Debian package, built by CPack from the install rules (cpack -G DEB in the build
# folder, or scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LOTTERY_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Lottery Wheel developers <lottery-wheel@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lottery-wheel.example.org/")
# The libraries the programs link come from dpkg-shlibdeps; what they load at run time
# is named here: the Chinese font the windows are drawn with and Qt's SVG plugins for
# the pictures.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, libqt6svg6")
# Qt's own dialogs (print preview, folder picker) in Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wheel formulas for the Double Color Ball lottery (双色球旋转矩阵)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
A desktop program for the Double Color Ball (双色球) lottery: pick a stored wheel
formula, choose your red numbers and expand the formula into tickets with their count
and price; export them as text or print them as a bet sheet. A formula editor adds and
changes formulas, and every formula can be checked against its guarantee.
.
双色球旋转矩阵：选择旋转矩阵公式和红球号码，展开为投注并算出注数和金额，
导出为文本或打印为投注单。公式可以编辑、校验，也可以搜索新的公式。
.
The package also holds wheelgen, which checks and generates wheel formulas from the
command line.")
include(CPack)
