/*
 * Holds the page's style sheet as one constant text. Its rules hang on the ids and classes of the
 * markup in page_html.cpp and on state classes such as active, selected, changed and offline, so a
 * name changed on one side must change on the other. Later rules refine earlier ones, with the
 * narrow-window layout last. The included header declares the constant extern, which gives it
 * external linkage.
 */
#include "tools/ddhost/serve/page_files.h"

namespace dd::ddhost::serve {

const char* const kPageStyle = R"PAGE(
* { box-sizing: border-box; }
body { margin: 0; font: 14px/1.4 system-ui, sans-serif; color: #1d2430; background: #f3f5f8; }
header { display: flex; align-items: center; gap: 12px; padding: 8px 16px; background: #20324a; color: #fff; }
header img { width: 32px; height: 32px; image-rendering: pixelated; background: #fff; border-radius: 3px; }
header .names { flex: 1; min-width: 0; }
#device-name { font-weight: 600; font-size: 16px; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
.small { font-size: 12px; opacity: .8; }
.badge { padding: 2px 8px; border-radius: 10px; background: #2e8b57; font-size: 12px; }
.badge.offline { background: #8a6d1f; }
.lang select { margin-left: 4px; }
nav { display: flex; gap: 2px; padding: 0 16px; background: #dfe5ee; overflow-x: auto; }
nav button { border: 0; background: none; padding: 8px 14px; cursor: pointer; font: inherit; white-space: nowrap; }
nav button.active { background: #f3f5f8; font-weight: 600; }
main { padding: 12px 16px; }
.tab { background: #fff; border: 1px solid #d3dae4; border-radius: 4px; padding: 12px; min-height: 60vh; }
#tab-parameters:not([hidden]) { display: grid; grid-template-columns: 280px 1fr; gap: 12px; padding: 0; }
#tree { border-right: 1px solid #d3dae4; padding: 8px; overflow: auto; max-height: calc(100vh - 150px); }
#tree ul { list-style: none; margin: 0; padding-left: 14px; }
#tree > ul { padding-left: 0; }
#tree .menu { cursor: pointer; padding: 2px 4px; border-radius: 3px; display: block; }
#tree .menu:hover { background: #eef2f7; }
#tree .menu.selected { background: #cfe0f7; font-weight: 600; }
#tree .group { margin-top: 8px; font-size: 12px; text-transform: uppercase; opacity: .6; }
#entries { padding: 8px 12px 8px 0; overflow: auto; }
.bar { display: flex; align-items: center; gap: 12px; margin-bottom: 8px; flex-wrap: wrap; }
.bar h2 { flex: 1; margin: 0; font-size: 16px; }
h2 { font-size: 16px; }
table { border-collapse: collapse; width: 100%; }
td, th { padding: 4px 8px; border-bottom: 1px solid #e7ebf0; text-align: left; vertical-align: top; }
td.value { font-variant-numeric: tabular-nums; }
td.value.editable { cursor: pointer; color: #0b57b0; }
td.value.editable:hover { text-decoration: underline; }
tr.changed td.value { animation: flash 2s; }
@keyframes flash { from { background: #fff3a6; } to { background: transparent; } }
.ro { font-size: 11px; color: #6b7480; border: 1px solid #c5ccd6; border-radius: 3px; padding: 0 4px; }
.error { color: #b3261e; }
.field-error { color: #b3261e; font-size: 12px; display: block; }
button { font: inherit; padding: 4px 10px; cursor: pointer; }
.help-button { border: 1px solid #c5ccd6; background: #fff; border-radius: 50%; width: 22px; height: 22px; padding: 0; }
#help { margin-top: 12px; padding: 8px; background: #f6f8fb; border-left: 3px solid #6d8fbf; white-space: pre-wrap; }
#job { display: flex; align-items: center; gap: 10px; padding: 6px 16px; background: #fff7dc; }
#job[hidden] { display: none; }
#job progress { width: 240px; }
#notice { padding: 0 16px; min-height: 1.4em; }
dialog { max-width: min(520px, 90vw); border: 1px solid #8c99aa; border-radius: 6px; }
dialog pre { white-space: pre-wrap; font: inherit; }
dialog .buttons { display: flex; gap: 8px; justify-content: flex-end; }
svg { width: 100%; background: #fbfcfe; border: 1px solid #e1e6ee; }
#trend-chart { height: 260px; }
.split { display: grid; grid-template-columns: minmax(260px, 1fr) 1fr; gap: 12px; }
#table-grid input { width: 100%; min-width: 60px; font: inherit; }
#table-grid { display: block; max-height: 60vh; overflow: auto; }
.diff-here { background: #fdecea; }
.diff-file { background: #e8f5e9; }
@media (max-width: 900px) {
  #tab-parameters:not([hidden]) { grid-template-columns: 1fr; grid-template-rows: auto 1fr; }
  #tree { border-right: 0; border-bottom: 1px solid #d3dae4; max-height: 30vh; }
  .split { grid-template-columns: 1fr; }
  header { flex-wrap: wrap; }
}
)PAGE";

}  // namespace dd::ddhost::serve
