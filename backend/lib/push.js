// Pushes to players' devices through the installations class (the push adapter of the
// deployment; in the test environment a recorder). Texts are built here; a player's name
// goes in as plain text only: control and direction-override characters are dropped and it
// is cut to 20 characters.
function plainName(name) {
  const cleaned = String(typeof name === 'string' ? name : '')
    .replace(/[\u0000-\u001f\u007f-\u009f\u200e\u200f\u202a-\u202e\u2066-\u2069]/gu, '')
    .trim();
  const chars = [...cleaned].slice(0, 20).join('');
  return chars || 'صديقك';
}

function passedMessage(name, level) {
  return { alert: `${plainName(name)} تجاوزك في المستوى ${level}! هل تستعيد مكانك؟`, kind: 'passed', level };
}

function progressMessage(name, level, island) {
  const where = typeof island === 'string' && island.trim() !== '' ? ` في ${plainName(island)}` : '';
  return { alert: `${plainName(name)} وصل إلى المستوى ${level}${where}!`, kind: 'progress', level };
}

async function send(userIds, data) {
  const where = new Parse.Query(Parse.Installation).containedIn('userId', userIds);
  await Parse.Push.send({ where, data }, { useMasterKey: true });
}

module.exports = { send, passedMessage, progressMessage, plainName };
