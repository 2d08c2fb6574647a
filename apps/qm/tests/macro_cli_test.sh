#!/bin/sh
# qm macro: a module made with new, written in the editor, listed and run; a macro that answers a
# switch bar's click; macros that fail or never end; refusals.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
unset VISUAL
project='C:\Program files\VizidAviva\OrvakBase.Vba'
says 1 "qm: there is no installation in $root; run qm install first" macro list
q install >/dev/null || { echo "FAIL: install"; exit 1; }

says 0 "No macros in $project; start one with qm macro new MODULE" macro list
says 0 "Module GeneralObjects added to $project; edit it with qm macro edit" macro new GeneralObjects
check "the first save made the file" test -f "$root/C/Program files/VizidAviva/OrvakBase.Vba"
says 1 "qm: module generalobjects already exists" macro new generalobjects
says 1 'qm: "2 words" is not a module name' macro new "2 words"
says 0 "Hello from GeneralObjects" macro run GeneralObjects.Hello
says 1 "qm: macro GeneralObjects.Nope does not exist" macro run GeneralObjects.Nope
says 1 "qm: module Nowhere does not exist" macro run Nowhere.Hello
says 2 "qm: MODULE.MACRO: a module and a macro, as Module1.Hello: Hello
qm: Run 'qm help' for the commands." macro run Hello

# The person's editor adds a handler of the switch bar's click and a module that shows a bar.
cat >"$root/editor.sh" <<'SH'
#!/bin/sh
cat >>"$1" <<'LUA'
function OnSwitchBarClick(vSwitchID, bCancelDefault, TheNewControl)
  print("the switch bar reports a click on " .. vSwitchID)
  return true
end
-- Module: Demo
function ClickBar()
  local bar = CreateObject("OrvakSwitchBar.OVSwitchBar")
  bar:InitialiseControl()
  bar.Switches:Add("ACC", "Accounts")
  bar.Switches:Add("ACT", "Activities")
  bar:Display()
  bar:RaiseClick(0, "act")
  bar:RaiseClick()
  return bar.Switches.Count, "done"
end
function Forever()
  while true do end
end
function Broken()
  return Application.Name .. nil
end
function Outside()
  return os.execute("true")
end
LUA
SH
chmod +x "$root/editor.sh"
EDITOR="$root/editor.sh" expect 0 "edit with the editor" q macro edit
same "the list" "MODULE          MACRO
GeneralObjects  Hello
GeneralObjects  OnSwitchBarClick
Demo            Broken
Demo            ClickBar
Demo            Forever
Demo            Outside" "$(q macro list)"
same "the list as JSON" '[
  {
    "module": "GeneralObjects",
    "macro": "Hello",
    "problem": null
  },
  {
    "module": "GeneralObjects",
    "macro": "OnSwitchBarClick",
    "problem": null
  },' "$(q macro list --json | head -11)"
says 0 "the switch bar reports a click on ACT
[] No parameter passed (OK) -> OK
2
done" macro run Demo.ClickBar
says 1 "qm: Demo:26: attempt to concatenate a nil value" macro run Demo.Broken
says 1 "qm: Demo:23: stopped after 100000000 instructions: the macro runs too long" macro run Demo.Forever
says 1 "qm: Demo:29: attempt to call a nil value (field 'execute')" macro run Demo.Outside

# An editor that fails, a project that no longer loads, no editor at all.
EDITOR=false expect 1 "a failing editor" q macro edit
EDITOR=false says 1 "qm: the editor false failed; $project is as the editor left it" macro edit
printf 'function Half(\n' >"$root/broken.lua"
EDITOR="sh -c 'cat $root/broken.lua >>\"\$0\"'" says 1 "qm: module Demo does not load: Demo:32: <name> or '...' expected near <eof>" macro edit
printf 'stray text\n' >"$root/C/Program files/VizidAviva/OrvakBase.Vba"
EDITOR=true says 1 "qm: $project line 1: a project file starts with \"-- Project: NAME\"" macro edit
says 1 "qm: $project line 1: a project file starts with \"-- Project: NAME\"" macro list
printf -- '-- Project: VizidAvivaBase\n-- Module: Mended\nfunction Again() return 1 end\n' >"$root/mended.lua"
EDITOR="sh -c 'cat $root/mended.lua >\"\$0\"'" expect 0 "the editor mends a project that did not load" q macro edit
says 0 "1" macro run Mended.Again
(unset EDITOR; says 1 "qm: no editor: set EDITOR to the program that edits $project" macro edit)
exit $fail
