# Precompiled headers. Qt's headers are most of what a window's source costs
# to compile (two to three seconds each with GCC, against half a second for
# the window's own code), and GoogleTest's header most of what a plain test's
# does. Each set is compiled once per build by the first target that asks for
# it; the others, built with the same flags, reuse that compiled header.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns them off, e.g. for ccache,
# which caches no compilation that reads one unless its sloppiness allows it.

set(SRCBEAM_PCH_QT_WIDGETS
  <QAction> <QApplication> <QComboBox> <QDialog> <QFileDialog> <QFormLayout> <QLabel> <QLineEdit>
  <QMessageBox> <QPainter> <QPushButton> <QString> <QTimer> <QVBoxLayout> <QWidget>
  <functional> <memory> <optional> <string> <vector>)
set(SRCBEAM_PCH_GTEST <gtest/gtest.h> <array> <optional> <string> <string_view> <vector>)

# srcbeam_precompile_headers(TARGET SET): SET is QT_WIDGETS or GTEST.
function(srcbeam_precompile_headers target set)
  get_property(owner GLOBAL PROPERTY SRCBEAM_PCH_OWNER_${set})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${SRCBEAM_PCH_${set}})
    set_property(GLOBAL PROPERTY SRCBEAM_PCH_OWNER_${set} ${target})
  endif()
endfunction()
