// Prints what the page's checking replay gives for each recording named on the command line, as
// the desktop's replay tool prints it: one block per recording, each after a line "== FILE".
// Usage: node replay_figures.js FILE...  (the site built into build-web/site/)
'use strict';
const path = require('path');
const s = require('./support.js');

async function main(files) {
  const server = await s.serve();
  const browser = await s.launch();
  let status = 0;
  try {
    for (const [index, file] of files.entries()) {
      const address = `given/${index}.pavrec`;
      server.extra = { ['/' + address]: path.resolve(file) };
      console.log(`== ${file}`);
      try {
        const replayed = await s.replayInPage(browser, server, address);
        for (const line of replayed.lines) console.log(line);
        for (const problem of replayed.problems) console.log(`page: ${problem}`);
        if (replayed.ended.status !== 0) console.log(`page: the game ended with status ${replayed.ended.status}`);
        if (replayed.problems.length > 0 || replayed.ended.status !== 0) status = 1;
      } catch (error) {
        console.log(`page: ${error.message}`);
        status = 1;
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  return status;
}

main(process.argv.slice(2)).then((status) => process.exit(status), (error) => {
  console.error(error);
  process.exit(1);
});
