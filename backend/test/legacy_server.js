// The tests' stand-in for the older backend that earlier versions of the game wrote to: a
// plain, open Parse server (any class, no rules), as that server is outside this app.
// Environment: PV_DATABASE_URI, PV_APP_ID, PV_MASTER_KEY, PV_PORT.
const express = require('express');
const { ParseServer } = require('parse-server');

(async () => {
  const port = Number(process.env.PV_PORT);
  const api = new ParseServer({
    databaseURI: process.env.PV_DATABASE_URI,
    appId: process.env.PV_APP_ID,
    masterKey: process.env.PV_MASTER_KEY,
    serverURL: `http://127.0.0.1:${port}/parse`,
    allowClientClassCreation: true,
    cloud: `${__dirname}/../cloud/test_functions.js`,
    logLevel: 'error',
    logsFolder: process.env.PV_LOGS_FOLDER,
  });
  await api.start();
  const app = express();
  app.use('/parse', api.app);
  app.listen(port, '127.0.0.1', () => console.log('legacy backend ready'));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
