// The game's backend: one Parse server process on the PostgreSQL database named by
// PV_DATABASE_URI, listening on PV_HOST:PV_PORT under /parse. Every process is stateless, so
// several of them can stand behind a load balancer on one database (see README.md).
// Configuration comes from the environment only; nothing secret is in this folder.
const express = require('express');
const { ParseServer } = require('parse-server');

function required(name) {
  const v = process.env[name];
  if (!v) {
    console.error(`backend: ${name} is not set`);
    process.exit(2);
  }
  return v;
}

(async () => {
  const host = process.env.PV_HOST || '127.0.0.1';
  const port = Number(process.env.PV_PORT || 1337);
  const api = new ParseServer({
    databaseURI: required('PV_DATABASE_URI'),
    appId: required('PV_APP_ID'),
    masterKey: required('PV_MASTER_KEY'),
    // The address cloud code uses to reach this very process.
    serverURL: `http://127.0.0.1:${port}/parse`,
    cloud: `${__dirname}/cloud/main.js`,
    allowClientClassCreation: true,
    // Cloud code reaches the classes over HTTP, as a client would.
    directAccess: false,
    logLevel: process.env.PV_LOG_LEVEL || 'error',
    logsFolder: process.env.PV_LOGS_FOLDER,
  });
  await api.start();
  const app = express();
  app.use('/parse', api.app);
  app.listen(port, host, () => console.log(`backend ready on ${host}:${port}`));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
