# Sourced by the scripts that show a window on a virtual X display.
#   on_virtual_display CMD [ARGS...]   runs the command on a fresh Xvfb screen of 1280x860
#                                      (VIRTUAL_SCREEN=WxH for another size)
#
# The X server normally resets whenever its last client disconnects, and a client that connects
# during the reset is refused; Qt then ends the process with SIGABRT before any window shows. A
# window started right after another client ended (a picture taken, a window closed, a polling
# xwininfo) meets that about once in a dozen starts, so the server never resets here.
on_virtual_display() {
  command -v xvfb-run >/dev/null || {
    echo "xvfb-run is missing (scripts/setup.sh installs it)" >&2
    return 1
  }
  xvfb-run -a -s "-screen 0 ${VIRTUAL_SCREEN:-1280x860}x24 -noreset" "$@"
}
