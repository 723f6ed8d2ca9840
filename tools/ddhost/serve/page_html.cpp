/*
 * Holds the page's HTML as one constant text, which loads its style and script from /style.css and
 * /app.js. The markup is a frame: tables, lists, charts and the prompt dialog start empty and are
 * found by their ids, while fixed words carry a data-word key beside their English text. The
 * include matters for linking: a const at namespace scope is private to its source file unless an
 * earlier declaration says extern, and the header gives that declaration. Without it other files
 * could not refer to the text.
 */
#include "tools/ddhost/serve/page_files.h"

namespace dd::ddhost::serve {

// The raw literal ends at the first )PAGE" so that sequence must not occur in the page; quotes and
// backslashes need no escapes. Each data-word value is a key of the table in page_words.cpp, and
// renaming one means renaming both. A tab button's data-tab pairs with a section id, as "trend"
// does with "tab-trend"; only the parameters section starts without hidden, matching the button
// that starts active. The defer on the script lets it run after parsing, when the ids exist. The
// job's progress runs from 0 to 1 and is indeterminate until it gets a value.
const char* const kPageHtml = R"PAGE(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>ddhost</title>
<link rel="stylesheet" href="/style.css">
<script src="/app.js" defer></script>
</head>
<body>
<header id="identity">
  <img id="device-icon" alt="device">
  <div class="names">
    <div id="device-name">…</div>
    <div class="small"><span id="manufacturer-name"></span> · <span data-word="tag">tag</span> <span id="device-tag"></span> · <span data-word="deviceId">device id</span> <span id="device-id"></span></div>
  </div>
  <img id="manufacturer-icon" alt="manufacturer">
  <span id="mode" class="badge"></span>
  <label class="lang"><span data-word="language">Language</span> <select id="language"></select></label>
</header>
<nav id="tabs">
  <button data-tab="parameters" class="active" data-word="tabParameters">Parameters</button>
  <button data-tab="trend" data-word="tabTrend">Trend</button>
  <button data-tab="status" data-word="tabStatus">Status</button>
  <button data-tab="table" data-word="tabTable">Linearisation</button>
  <button data-tab="dataset" data-word="dataSet">Data set</button>
</nav>
<div id="job" hidden>
  <span id="job-title"></span>
  <progress id="job-progress" max="1"></progress>
  <span id="job-phase"></span>
  <button id="job-abort" data-word="abort">Abort</button>
</div>
<div id="notice" role="status"></div>
<span hidden data-word="needsToken">This page needs the address with the token that ddhost serve printed.</span>
<main>
  <section id="tab-parameters" class="tab">
    <aside id="tree"></aside>
    <div id="entries">
      <div class="bar"><h2 id="menu-title"></h2><button id="menu-read" data-word="readFromDevice">Read from device</button></div>
      <table id="entry-table"><tbody></tbody></table>
      <div id="help" hidden></div>
    </div>
  </section>
  <section id="tab-trend" class="tab" hidden>
    <div class="bar"><label><span data-word="show">Show</span> <select id="trend-variable"></select></label>
      <span class="small"><span data-word="samples">samples:</span> <span id="trend-count">0</span></span></div>
    <svg id="trend-chart" viewBox="0 0 600 260" preserveAspectRatio="none"></svg>
    <table id="trend-table"><tbody></tbody></table>
  </section>
  <section id="tab-status" class="tab" hidden>
    <div class="bar"><h2 data-word="deviceStatus">Device status</h2><button id="status-read" data-word="read">Read</button></div>
    <table id="status-table"><tbody></tbody></table>
  </section>
  <section id="tab-table" class="tab" hidden>
    <div class="bar"><h2 data-word="linearisationTable">Linearisation table</h2>
      <button id="table-read" data-word="readFromDevice">Read from device</button><button id="table-write" data-word="writeToDevice">Write to device</button></div>
    <div class="split">
      <table id="table-grid"><thead><tr><th>#</th><th id="level-head">Level</th><th id="volume-head">Volume</th></tr></thead><tbody></tbody></table>
      <svg id="table-plot" viewBox="0 0 400 300"></svg>
    </div>
    <div id="table-error" class="error"></div>
  </section>
  <section id="tab-dataset" class="tab" hidden>
    <h2 data-word="upload">Upload</h2>
    <p><span data-word="uploadHelp">Reads the whole data set from the device.</span> <button id="upload" data-word="upload">Upload</button> <a id="save-dataset" hidden download="velomir-dataset.json" data-word="saveDataSet">Save the data set</a></p>
    <div id="upload-result"></div>
    <h2 data-word="download">Download</h2>
    <p><span data-word="downloadHelp">Writes a data set file into the device, checked first.</span> <input type="file" id="download-file" accept=".json,application/json"> <button id="download" data-word="download">Download</button></p>
    <div id="download-result"></div>
    <h2 data-word="compare">Compare</h2>
    <p><span data-word="compareHelp">Shows what differs between the device and a file.</span> <input type="file" id="diff-file" accept=".json,application/json"> <button id="diff" data-word="compare">Compare</button></p>
    <table id="diff-table"><thead><tr><th data-word="parameter">Parameter</th><th id="diff-here">Device</th><th data-word="file">File</th></tr></thead><tbody></tbody></table>
  </section>
</main>
<dialog id="prompt-dialog">
  <pre id="prompt-text"></pre>
  <div id="prompt-responses"></div>
  <div class="buttons"><button id="prompt-continue" data-word="continue">Continue</button><button id="prompt-abort" data-word="abort">Abort</button></div>
</dialog>
</body>
</html>
)PAGE";

}  // namespace dd::ddhost::serve
