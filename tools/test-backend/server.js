// The tests' backend: a Parse server on the PostgreSQL database named by PV_TEST_PG_URI,
// listening on 127.0.0.1:PV_TEST_PARSE_PORT under /parse with the application id
// PV_TEST_PARSE_APP_ID. No client key is set, so the application id alone admits a request,
// as the game sends it.
const express = require('express');
const { ParseServer } = require('parse-server');

(async () => {
  const port = Number(process.env.PV_TEST_PARSE_PORT);
  const api = new ParseServer({
    databaseURI: process.env.PV_TEST_PG_URI,
    appId: process.env.PV_TEST_PARSE_APP_ID,
    masterKey: process.env.PV_TEST_PARSE_MASTER_KEY,
    serverURL: `http://127.0.0.1:${port}/parse`,
    cloud: `${__dirname}/cloud/main.js`,
    allowClientClassCreation: true,
    // Cloud code reaches the classes over HTTP, as a client would.
    directAccess: false,
    logLevel: 'error',
    logsFolder: process.env.PV_TEST_BACKEND_LOGS,
  });
  await api.start();
  const app = express();
  app.use('/parse', api.app);
  app.listen(port, '127.0.0.1', () => console.log('test backend ready'));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
