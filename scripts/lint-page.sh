#!/usr/bin/env bash
# Checks the script of the page that ddhost serve sends with ESLint, as set
# in eslint.config.mjs; scripts/install-dependencies.sh installs it.
set -euo pipefail
cd "$(dirname "$0")/.."
node_modules/.bin/eslint --max-warnings 0 tools/ddhost/serve/page/
echo "page script: ESLint found nothing"
