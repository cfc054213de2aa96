#!/usr/bin/python3
# Prints the desktop-file id of each theme that MATE's screen-saver
# preferences offer: the entries of the menu mate-screensavers.menu, which
# is where their theme list comes from.
import gi

gi.require_version("MateMenu", "2.0")
from gi.repository import MateMenu  # noqa: E402


def walk(directory):
    items = directory.iter()
    while True:
        kind = items.next()
        if kind == MateMenu.TreeItemType.INVALID:
            return
        if kind == MateMenu.TreeItemType.ENTRY:
            print(items.get_entry().get_desktop_file_id())
        elif kind == MateMenu.TreeItemType.DIRECTORY:
            walk(items.get_directory())


tree = MateMenu.Tree.new("mate-screensavers.menu", MateMenu.TreeFlags.NONE)
tree.load_sync()
walk(tree.get_root_directory())
