// App Store receipts: a purchase the game reports from an Apple device is checked with the
// store's verification service (its address, and the shared secret when the deployment has
// one, stay on the server) before the game may credit it. A signed-in player's credited
// transaction ids are kept here (PV_Purchase, one row per transaction id), so that a device
// whose own ledger was lost or damaged does not credit a transaction a second time.
const settings = require('./settings');

const SANDBOX_RECEIPT = 21007;

async function ask(endpoint, receipt) {
  const body = { 'receipt-data': receipt, 'exclude-old-transactions': false };
  if (settings.receipts.secret) body.password = settings.receipts.secret;
  const reply = await fetch(endpoint, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
    signal: AbortSignal.timeout(settings.receipts.timeoutMs),
  });
  if (reply.status !== 200) return undefined;
  const answer = await reply.json();
  return answer && typeof answer === 'object' ? answer : undefined;
}

// Whether the receipt holds that very transaction of that product (and of this app, when the
// deployment names its bundle). Any failure of the service counts as no.
async function confirms(receipt, transactionId, productId) {
  const { endpoint, sandboxEndpoint, bundleId } = settings.receipts;
  if (!endpoint) return false;
  try {
    let answer = await ask(endpoint, receipt);
    if (answer && answer.status === SANDBOX_RECEIPT && sandboxEndpoint) answer = await ask(sandboxEndpoint, receipt);
    if (!answer || answer.status !== 0 || !answer.receipt || typeof answer.receipt !== 'object') return false;
    if (bundleId && answer.receipt.bundle_id !== bundleId) return false;
    const items = Array.isArray(answer.receipt.in_app) ? answer.receipt.in_app : [];
    return items.some((i) => i && i.transaction_id === transactionId && i.product_id === productId);
  } catch (e) {
    console.error(`receipts: no answer (${e.name})`);
    return false;
  }
}

const recordOf = (transactionId) =>
  new Parse.Query('PV_Purchase').equalTo('transactionId', transactionId).first({ useMasterKey: true });

// The transaction as this backend knows it: credited (by whichever player), or not.
async function credited(transactionId) {
  const r = await recordOf(transactionId);
  return !!(r && r.get('credited'));
}

// The caller's game credited the transaction: kept for good. A transaction another player
// credited stays theirs.
async function markCredited(uid, transactionId, productId) {
  const r = await recordOf(transactionId);
  if (r) return r.get('userId') === uid;
  const row = new Parse.Object('PV_Purchase');
  row.set({ userId: uid, transactionId, productId, credited: true });
  row.setACL(new Parse.ACL());
  try {
    await row.save(null, { useMasterKey: true });
  } catch (e) {
    // Two calls at once: the unique index kept the first.
    return (await recordOf(transactionId)).get('userId') === uid;
  }
  return true;
}

module.exports = { confirms, credited, markCredited };
